#pragma once
// Shows a form (form.h) in the active window and runs it on the keyboard.
#include <string>
#include <vector>

#include "screen/form.h"

namespace dvbullet {

// Paints every field over its full width: the current one in the form's
// current colour while the form runs, the others (and all of them once it
// has ended) in its field colour. While it runs the cursor stands where
// typing goes, a block in insert mode and the terminal's usual cursor in
// overwrite mode; once it has ended the cursor is the usual one.
void DrawForm(const Form& form, const FormState& state);

// Runs the form from its start field, each field showing its text from
// `texts`, until it is completed or abandoned; gives its last state. Without
// a keyboard (KeyGet gives -1) the form is abandoned at once.
FormState RunForm(const Form& form, const std::vector<std::string>& texts);

}  // namespace dvbullet
