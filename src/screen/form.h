#pragma once
// The data-entry form as a pure state machine: fields of fixed width, edited
// in place by key codes (keyboard.h) until the operator completes or
// abandons the form. form_view.h draws it and runs it on the keyboard.
//
// Keys between fields: Enter, Tab and Down go to the next field, Shift+Tab
// and Up to the previous one; either way past the last or the first field
// completes the form (it never wraps). Ctrl+Home and Ctrl+End go to the first
// and the last field, Ctrl+Enter completes, Esc abandons (every field shows
// its text from before the form again). Ctrl+R gives the current field back
// its text from before the form; Ctrl+Y blanks the current field from the
// cursor on and every field after it.
//
// Keys inside a field (form_field_edit.h holds the buffer rules): Left and
// Right by one position, Home to the first position, End after the last
// non-blank, Ctrl+Left and Ctrl+Right by words, Backspace and Del delete
// left of and at the cursor, Ctrl+Backspace and Ctrl+T delete a word left
// of and right of the cursor, Ctrl+U blanks from the cursor to the end, Ins
// switches between overwrite and insert. A character the position's picture
// takes is stored at the cursor; typed into the last position it moves on
// as Enter does. Every other key is ignored.
//
// A field is entered with the cursor on its first position, in overwrite
// mode. Leaving a field that was edited calls its check hook first, and
// completing the form calls every field's hook in order; a hook that refuses
// keeps the operator on (or brings them to) its field.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace dvbullet {

// Called with a field's full-width text; 0 accepts it.
using FormCheck = std::function<int(const std::string& text)>;

struct FormField {
    int id = 0;
    int row = 0;  // inside the active window
    int column = 0;
    int width = 0;
    std::string picture;     // one format character per position (form_picture.h)
    bool upperCase = false;  // a to z are stored as A to Z
    FormCheck check;         // none: every text is accepted
};

struct Form {
    int fieldAttr = 0x07;    // the fields not being edited
    int currentAttr = 0x1F;  // the field being edited
    std::vector<FormField> fields;
    int startId = 0;
};

enum class FormOutcome { Running, Completed, Abandoned };

struct FieldState {
    std::string text;      // always the field's width, padded with blanks
    std::string original;  // the text from before the form
    bool edited = false;   // a key changed it (Ctrl+R and Esc clear this)
};

struct FormState {
    std::vector<FieldState> fields;
    std::size_t current = 0;  // index of the field being edited
    int cursor = 0;           // position in it where typing goes
    bool insert = false;
    FormOutcome outcome = FormOutcome::Running;
};

// The form on its start field (the first field when no field has the start
// id), each field showing its text from `texts` cut or padded to its width.
// A form without fields is completed at once.
FormState BeginForm(const Form& form, const std::vector<std::string>& texts);

// Applies one key code; once the form has ended keys change nothing.
void FormHandleKey(const Form& form, FormState& state, int key);

}  // namespace dvbullet
