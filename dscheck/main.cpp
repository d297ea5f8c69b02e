/*
 * Runs dscheckMain on the arguments after the program name and returns its exit code.
 */
#include "dscheck/dscheck.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    return dscheckMain(app.arguments().mid(1), out);
}
