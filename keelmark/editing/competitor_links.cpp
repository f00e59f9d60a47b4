// The buttons of Edit competitor that open e-mails, web sites, a sailor's profile page and the
// person's photo on the desktop, and the photo shown beside the person fields.
#include <filesystem>
#include <string>
#include <string_view>

#include "keelmark/editing/edit_competitor_window.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/html.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/trace.h"
#include "keelmark/services/translate.h"
#include "platform/files/file_system.h"
#include "platform/shell/open_with_desktop.h"
#include "platform/ui/dialogs.h"

namespace km::editing {
namespace {

namespace sv = km::services;

// What a link button opens, from the value of its entry.
enum class LinkKind { Mail, Web, Profile };

struct LinkButton {
    std::string_view button;
    std::string_view value;
    LinkKind kind;
};

constexpr LinkButton kLinkButtons[] = {
    {"PERSENDEMAIL", "PEREMAIL", LinkKind::Mail},
    {"TEAMEMAILBUTTON", "TEAMEMAIL", LinkKind::Mail},
    {"SPONSOREMAILBUTTON", "SPONSOREMAIL", LinkKind::Mail},
    {"PERVIEWWEBSITE", "PERWEBSITE", LinkKind::Web},
    {"TEAMWEBSITEBUTTON", "TEAMWEBSITE", LinkKind::Web},
    {"SPONSORWEBSITEBUTTON", "SPONSORWEBSITE", LinkKind::Web},
    {"VIEWPERBIO", "PERID", LinkKind::Profile},
};

bool IsWebAddress(std::string_view text)
{
    const std::string start = sv::Lower(text.substr(0, 8));
    return start.starts_with("http://") || start.starts_with("https://");
}

// A file the desktop may open as a document: an existing plain file that is neither marked to be
// run nor a desktop launcher.
bool IsDocumentFile(const std::string& name)
{
    if (!platform::files::FileExists(name) || sv::Lower(name).ends_with(".desktop")) {
        return false;
    }
    std::error_code error;
    const auto status = std::filesystem::status(platform::files::ToNativePath(name), error);
    using std::filesystem::perms;
    return !error && std::filesystem::is_regular_file(status) &&
           (status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) == perms::none;
}

// Opens a link on the desktop. A web address or a document file only: a link taken from a series
// file never starts a program.
void OpenLink(const std::string& link)
{
    if (!link.starts_with("mailto:") && !IsWebAddress(link) && !IsDocumentFile(link)) {
        sv::MyMessage(sv::Translate("Keelmark opens only web addresses (http or https) and document files, not") + " " +
                      link);
        return;
    }
    if (!platform::shell::OpenWithDesktop(link)) {
        // No program could be started for it: the shell's "no association" error.
        sv::PlainMessage("ShellExecute() error code 31");
    }
}

std::string LinkText(const sv::Window& w, const LinkButton& link)
{
    const std::string value = sv::Clip(w.text(std::string(link.value)));
    switch (link.kind) {
    case LinkKind::Mail:
        return "mailto:" + value;
    case LinkKind::Web:
        return sv::Clip(sv::EnsureHttp(value));
    case LinkKind::Profile:
        return sv::Clip(sv::SailorBioUrl(value));
    }
    return value;
}

void ChoosePhoto(sv::Window& w)
{
    const std::string photo = sv::Clip(w.text("PERPHOTO"));
    std::string folder = sv::FolderOf(photo);
    if (photo.empty() || folder.empty()) {
        folder = sv::GetSetting("Paths", "Photo", platform::files::CurrentFolder());
    }
    std::string path = folder + "/" + sv::FileNameOf(".jpg", photo);
    if (platform::ui::FileDialog(sv::Translate("Select photo"), path, "Photos|*.jpg;*.gif;*.bmp;*.pcx|All files|*.*")) {
        sv::PutSetting("Paths", "Photo", sv::FolderOf(path));
        w.setText("PERPHOTO", path);
    }
}

} // namespace

void EnableLinkButtons(sv::Window& w)
{
    for (const LinkButton& link : kLinkButtons) {
        w.setEnabled(std::string(link.button), !sv::IsBlank(w.text(std::string(link.value))));
    }
    w.setEnabled("GETISAF", !sv::IsBlank(w.text("PERID")));
}

void ShowPhoto(sv::Window& w)
{
    std::string photo = sv::Clip(w.text("PERPHOTO"));
    if (photo.empty()) {
        photo = sv::ProgramFolder() + "/head.jpg";
    }
    sv::DebugLine("PerPhoto = " + photo);
    w.setImage("PERIMAGE", photo);
}

bool LinkButtonPressed(sv::Window& w, CompetitorEdit& e, const std::string& control)
{
    if (control == "PERSETPHOTO") {
        ChoosePhoto(w);
    } else if (control == "REGION1") {
        const std::string photo = sv::Clip(w.text("PERPHOTO"));
        if (!photo.empty()) {
            OpenLink(photo);
        }
    } else {
        const LinkButton* pressed = nullptr;
        for (const LinkButton& link : kLinkButtons) {
            if (link.button == control) {
                pressed = &link;
            }
        }
        if (pressed == nullptr) {
            return false;
        }
        OpenLink(LinkText(w, *pressed));
    }
    RefreshCompetitorWindow(w, e);
    return true;
}

} // namespace km::editing
