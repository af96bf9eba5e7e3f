#include "win32/application.h"

#include "calculator/decimalseparator.h"
#include "win32/errorreport.h"
#include "win32/tapplication.h"
#include "win32/tform1.h"

#include <commctrl.h>

namespace brenvix {

int RunApplication(HINSTANCE instance, int showCommand)
{
    const std::string separator = ReadLocaleDecimalSeparator();
    const INITCOMMONCONTROLSEX controls = {sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    TApplication application(instance);
    TForm1 form(instance, application.Handle());
    application.SetMainForm(form.Handle());
    form.Calculator().SetDecimalSeparator(separator);
    SetErrorReporter([&form](const std::exception& error) { form.ReportError(error, {}); });
    form.RunCreate();

    // The task-bar entry, then the window. A request to start minimised
    // minimises the owner once the window is shown, which hides the window
    // with it and leaves only the entry.
    application.Show();
    form.ShowFirstTime(showCommand);
    if (showCommand == SW_SHOWMINNOACTIVE || showCommand == SW_SHOWMINIMIZED || showCommand == SW_MINIMIZE)
        application.Minimise();
    return application.Run();
}

} // namespace brenvix
