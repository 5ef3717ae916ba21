// The settings at start-up: a missing or unreadable cfg.xml never stops the
// program; it starts from the shipped defaults and says what happened.
#pragma once

#include <QString>

#include "options/options_document.h"

namespace trimdesk {

struct SettingsStart {
  OptionsValues values;
  QString message;  // empty when the settings were read as they are
};

// Reads path. When it is missing, the defaults are written there. When it
// cannot be read, it is kept under another name and the defaults replace it,
// so the engine, which reads the same file, finds settings it can use.
SettingsStart StartSettings(const QString& path);

}  // namespace trimdesk
