#include "modes/configure_form.h"

#include <string>
#include <vector>

#include "config/bulletin_config.h"
#include "config/config_fields.h"
#include "config/system_folders.h"
#include "host/dos_path.h"
#include "modes/config_report.h"
#include "screen/form_picture.h"
#include "screen/form_view.h"
#include "screen/program_end.h"
#include "screen/program_heading.h"
#include "screen/screen_start.h"
#include "screen/window.h"

namespace dvbullet {

namespace {

constexpr int kLabelAttr = 0x09;
constexpr int kFieldColumn = 22;

// Neither the directory nor the paths are looked up (no check hook): the
// picture alone keeps out what no file name may hold.
FormField FieldOfForm(int id, int row) {
    FormField field;
    field.id = id;
    field.row = row;
    field.column = kFieldColumn;
    field.width = kConfigFieldWidth;
    field.picture = std::string(kConfigFieldWidth, kPictureFileName);
    field.upperCase = true;
    return field;
}

void OpenWindows() {
    WinOpen(0, 0, 4, 30, 0x80, 0x4F, 0x4F);
    WinPrintCentred(1, 0x4F, "Configure");
    WinOpenCentred(kConfigureWindow, 0x80, 0x0F, 0x0F);
    PrintProgramHeading("Configure");
    int row = kFirstConfigFieldRow;
    for (const ConfigField& field : kConfigFields) WinPrintf(row++, 1, kLabelAttr, "%s", field.label);
}

}  // namespace

Form ConfigureFormLayout() {
    Form form;
    form.fieldAttr = 0x07;
    form.currentAttr = 0x1F;
    form.fields.reserve(kConfigFields.size());
    for (std::size_t i = 0; i < kConfigFields.size(); ++i) {
        const int offset = static_cast<int>(i);
        form.fields.push_back(FieldOfForm(kFirstConfigFieldId + offset, kFirstConfigFieldRow + offset));
    }
    form.startId = kFirstConfigFieldId;
    return form;
}

void ApplyConfigureForm(const FormState& state, BulletinConfig& config) {
    if (state.outcome != FormOutcome::Completed) return;
    for (std::size_t i = 0; i < kConfigFields.size() && i < state.fields.size(); ++i) {
        // The field's text is always its full width, blanks included.
        if (state.fields[i].edited) config.*kConfigFields[i].text = state.fields[i].text;
    }
}

void RunConfigureForm(BulletinConfig& config) {
    OpenWindows();
    std::vector<std::string> texts;
    texts.reserve(kConfigFields.size());
    for (const ConfigField& field : kConfigFields) texts.push_back(config.*field.text);
    FormState state = RunForm(ConfigureFormLayout(), texts);
    ApplyConfigureForm(state, config);
}

// Whatever way the form ended, the record goes back into the file. On a
// terminal that cannot show the form, ending as if Esc were pressed would
// rewrite the configuration unseen: nothing is touched then.
int RunConfigureMode(const std::string& programPath) {
    const std::string problem = TerminalTypeProblem();
    if (!problem.empty()) {
        ScreenLogError("dvbullet: the configure form cannot be shown: " + problem);
        return kExitScreenFailure;
    }
    // One that is there already is edited; none is made where no game owns it.
    const std::string configHostPath = ResolveDosPath(ConfigPathFor(programPath));
    if (!MayMakeConfigAt(configHostPath)) return ReportSystemFolderRefusal(configHostPath, programPath);
    ConfigForEdit edit = OpenConfigForEdit(programPath);
    if (edit.error != 0) return ReportConfigFailure(kConfigCannotCreate, edit.hostPath, edit.error, edit.why);
    RunConfigureForm(edit.config);
    if (const HostStatus saved = SaveConfig(edit); !saved)
        return ReportConfigFailure(kConfigCannotCreate, edit.hostPath, saved.error(), saved.reason());
    WinCloseAll();
    return 0;
}

}  // namespace dvbullet
