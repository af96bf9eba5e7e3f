#include "win32/application.h"

#include "form/boundary.h"
#include "system/decimalseparator.h"
#include "win32/tapplication.h"
#include "win32/tform1.h"

#include <commctrl.h>
#include <objbase.h>

namespace brenvix {
namespace {

// COM on the program's one thread, apartment-threaded, for the whole run: the
// shell asks for it before ShellExecute, which may hand the link's address to
// a COM component.
class ComApartment {
public:
    ComApartment() : m_result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~ComApartment()
    {
        if (SUCCEEDED(m_result))
            CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    HRESULT m_result;
};

} // namespace

int RunApplication(HINSTANCE instance, int showCommand)
{
    const std::string separator = ReadLocaleDecimalSeparator();
    const ComApartment com;
    const INITCOMMONCONTROLSEX controls = {sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    TApplication application(instance);
    TForm1 form(instance, application.Handle());
    application.SetMainForm(form.Handle());
    form.Calculator().SetDecimalSeparator(separator);
    // Windows announces a changed decimal symbol to the unowned windows, so
    // to the application window, also while the program is minimised. The
    // read is cheap, and an announcement of another section may come with
    // it, so every announcement reads it again.
    application.OnSettingChange = [&form] { form.Calculator().SetDecimalSeparator(ReadLocaleDecimalSeparator()); };
    SetErrorReporter([&form](const std::exception& error, const std::string& alternative) {
        return form.ShowErrorBox(error, alternative);
    });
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
