// How the modules reach the user's browser. GUI thread only.
#pragma once

#include <QString>
#include <string>

// Marks a function that the widget library looks up by name.
#define MODULE_ENTRY_POINT extern "C" __attribute__((visibility("default")))

// Opens an http or https address; about any other, a message box tells the user. An address under the reserved domain
// ".invalid" counts as not set.
void open_in_browser(const QString& address);

// The same for the address in an INI setting, followed by the percent-encoded text.
void open_configured_address(const std::string& setting, const QString& text = {});
