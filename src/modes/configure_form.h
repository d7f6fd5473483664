#pragma once
// The configure mode: the configuration opened or created, a caption
// window, the main window and a form of three fields editing it in place,
// the record saved.
#include <string>

#include "config/bulletin_config.h"
#include "screen/form.h"
#include "screen/window.h"

namespace dvbullet {

// Field ids of the form, in the order of its fields.
constexpr int kGameDirectoryFieldId = 1001;
constexpr int kAsciiPathFieldId = 1002;
constexpr int kAnsiPathFieldId = 1003;
// The main window's size with its border (the caption window is smaller).
constexpr WindowSize kConfigureWindow{9, 80};

// Gives the exit code: 0, or 99 when the configuration cannot be created,
// read or saved.
int RunConfigureMode(const std::string& programPath);

// The windows and the form over `config`; leaves both windows open.
void RunConfigureForm(BulletinConfig& config);

// The form's three fields and colours.
Form ConfigureFormLayout();

// What reaches `config` when the form has ended: on completion every edited
// field as its full 55 characters, nothing else.
void ApplyConfigureForm(const FormState& state, BulletinConfig& config);

}  // namespace dvbullet
