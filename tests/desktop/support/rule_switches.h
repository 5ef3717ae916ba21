// Rows of later-rule switches written as "1"/"0" per rule of kRules.
#pragma once

#include <QString>

#include "rules/rule_list.h"

// The switches as given, then `fill` for every rule listed after them, so a
// row written before a rule was added keeps its meaning.
inline QString Switches(const char* given, char fill = '0') {
  QString text = QString::fromLatin1(given);
  while (text.size() < qsizetype(trimlet::kRuleCount)) text += QLatin1Char(fill);
  return text;
}
