#pragma once
// The configure mode's screen: a caption window, the main window and a form
// of three fields editing bulletinConfig in place; then SaveConfig.
#include "screen/form.h"

// Field ids of the form, in the order of its fields.
constexpr int kGameDirectoryFieldId = 1001;
constexpr int kAsciiPathFieldId = 1002;
constexpr int kAnsiPathFieldId = 1003;
constexpr int kConfigFieldWidth = 55;
// The main window's height with its border (the caption window is shorter).
constexpr int kConfigureWindowRows = 9;

// Expects bulletinConfig loaded and the file open (OpenConfigForEdit).
// Leaves both windows open; the caller closes them.
void RunConfigureForm();

// The form's three fields and colours.
Form ConfigureFormLayout();

// What reaches bulletinConfig when the form has ended: on completion every
// edited field as its full 55 characters, nothing else.
void ApplyConfigureForm(const FormState& state);
