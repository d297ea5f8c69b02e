#pragma once

// The table of TServerMethods1's methods. Each file of this folder holds the handlers of one subject
// and an add…Methods function that enters them; ServerMethods calls those functions, all in one list,
// when it builds its table. A static registrar object per file would be dropped by the linker from
// the static library (nothing refers to its file) and would run in no defined order; the list keeps
// every file referenced and builds the table at first use.

#include "appserver/wire.h"

#include <QString>

#include <map>
#include <string>

namespace appserver {

class Connection;
class Writer;
struct Access;

// What a handler runs with.
struct MethodContext
{
    // The worker's connection, for reads; writes go through the writer.
    Connection &db;
    Writer &writer;
    const QString &autoRegisterUser;
    Access &access;
};

using Handler = Answer (*)(MethodContext &, const CallArgs &);

struct Method
{
    // The parameters' kinds, as CallArgs checks them.
    const char *kinds;
    // What each parameter names, checked against the session's user before the method runs:
    // o a session record (its user must be the session's, its account one the user may act for),
    // c an account the user may act for, z the same or 0, u the user's own number, t the user's type,
    // k the session's computer ID, r an order, f a statement document, p a virtual-POS payment,
    // l a basket line, b an order line of an account the user may act for; - nothing.
    const char *rules;
    Handler handler;
};

class MethodTable
{
public:
    // Enters a method; a name entered twice, or rules that do not match the kinds, is a programming
    // error (std::logic_error) found by the first call of any test.
    void add(const std::string &name, const char *kinds, const char *rules, Handler handler);
    const Method *find(const std::string &name) const;
    std::size_t size() const { return m_methods.size(); }

private:
    std::map<std::string, Method> m_methods;
};

void addSessionMethods(MethodTable &table);
void addAccountMethods(MethodTable &table);
void addCatalogueMethods(MethodTable &table);
void addBasketMethods(MethodTable &table);
void addOrderMethods(MethodTable &table);
void addReportMethods(MethodTable &table);
void addNoticeMethods(MethodTable &table);
void addPictureMethods(MethodTable &table);

} // namespace appserver
