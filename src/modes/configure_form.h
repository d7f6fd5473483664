#pragma once
// The configure mode: the configuration opened or created, a caption
// window, the main window and a form with a field for each of the
// configuration's (config/config_fields.h) editing it in place, the record
// saved.
#include <string>

#include "config/bulletin_config.h"
#include "config/config_fields.h"
#include "screen/form.h"
#include "screen/window.h"

namespace dvbullet {

// The id of the form's first field; the others follow it in the table's
// order.
constexpr int kFirstConfigFieldId = 1001;
// The main window's row of the first field: the heading and a blank row
// stand above the fields.
constexpr int kFirstConfigFieldRow = 3;
// The main window's size with its border (the caption window is smaller):
// the rows above the fields, one for each field, a blank row below them.
constexpr WindowSize kConfigureWindow{kFirstConfigFieldRow + static_cast<int>(kConfigFields.size()) + 1 + 2,
                                      80};

// Gives the exit code: 0, or 99 when the configuration cannot be created,
// read or saved.
int RunConfigureMode(const std::string& programPath);

// The windows and the form over `config`; leaves both windows open.
void RunConfigureForm(BulletinConfig& config);

// The form's fields and colours.
Form ConfigureFormLayout();

// What reaches `config` when the form has ended: on completion every edited
// field as its full kConfigFieldWidth characters, nothing else.
void ApplyConfigureForm(const FormState& state, BulletinConfig& config);

}  // namespace dvbullet
