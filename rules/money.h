#pragma once

#include <QString>

class TClientDataSet;

// The display pattern of every plain floating-point amount.
inline const QString ParaBicimi = QStringLiteral("#,###,##0.00");

// The money format on the data set's plain double fields (not Currency, not BCD, nothing else).
// The windows of the account and the tabs call it FormatAyarla, the sales windows OndalikBicimle;
// both are this one rule.
void OndalikBicimle(TClientDataSet &dataSet);
void FormatAyarla(TClientDataSet *dataSet);

// x rounded to two decimals, halves away from zero, through the "#,###,##.00" format.
double Yuvarla(double value);
