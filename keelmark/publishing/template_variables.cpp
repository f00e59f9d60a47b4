// The template variables: names between backticks that a template line is filled in with (the
// event's and the venue's names and addresses, the grid's font, the program's version ...).
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "keelmark/publishing/publish_run.h"
#include "keelmark/publishing/results_site_wizard.h"
#include "keelmark/publishing/template_interpreter.h"
#include "keelmark/series/cell_format.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/services/html.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/uq.h"
#include "platform/files/codepage.h"

namespace km::publishing {
namespace {

namespace sv = km::services;
using km::series::SER;

// A picture's file name as the page's address of it. The page is UTF-8 and shows each byte of the
// program's text as its character; the bytes a name carries beyond that (platform/files/codepage.h)
// are written as "%XX", which the browser takes as those very bytes of the file's name.
std::string PictureAddress(std::string_view name)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string address;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto carried = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0;
        if (name[i] == platform::files::kNameByteMark && carried >= 0x80) {
            address += '%';
            address += kHex[carried >> 4];
            address += kHex[carried & 0x0F];
            ++i;
        } else {
            address += name[i];
        }
    }
    return address;
}

std::string CurrentYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::to_string(local.tm_year + 1900);
}

std::string Remembered(const std::string& key)
{
    return sv::GetSetting("Remember", key, "");
}

// The variables and their values now. Every value is plain text (much of it typed by the user) and
// goes into the page escaped, so that it shows as typed and cannot break the page's HTML.
sv::UQ TemplateVariables()
{
    const std::pair<std::string_view, std::string> values[] = {
        {"view.fontface", SER.serlistface.str()},
        {"view.fontsize", std::to_string(SER.serlistsize)},
        {"view.fontcolour", km::series::CssRgb(SER.serlistcolour)},
        {"venue.burgee", PictureAddress(SER.servenueburgee.str())},
        {"venue.web", SER.servenuewebsite.str()},
        {"venue.email", SER.servenueemail.str()},
        {"venue.name", SER.servenue.str()},
        {"event.burgee", PictureAddress(SER.sereventburgee.str())},
        {"event.web", SER.sereventwebsite.str()},
        {"event.email", SER.sereventemail.str()},
        {"event.name", SER.serevent.str()},
        {"version", std::string(km::series::kProgramVersion)},
        {"date.year", CurrentYear()},
        {"event.id", SER.sereventeid.str()},
        {"filename", km::series::CurrentSeriesFile},
        {"vedovivar.name", Remembered("VedoVivarName")},
        {"vedovivar.email", Remembered("VedoVivarEmail")},
        {"zoruzirov.izianisation", Remembered("VedoVivarOrganisation")},
        {"vedovivar.formaddress", ResultsSiteFormAddress()},
    };
    sv::UQ list;
    for (const auto& [name, value] : values) {
        list.rec.STR = name;
        list.rec.STR2 = sv::HtmlEscape(value);
        list.add();
    }
    return list;
}

// An image or script tag whose source variable is blank would point at the page itself.
bool HasEmptySource(std::string_view line)
{
    return sv::Lower(line).find("src=\"\"") != std::string::npos;
}

// The template line filled in; nothing when it is dropped for an empty source.
std::optional<std::string> Filled(std::string_view templateLine)
{
    std::string line = ExpandTemplateVars(templateLine);
    if (HasEmptySource(line)) {
        return std::nullopt;
    }
    return line;
}

} // namespace

std::string ExpandTemplateVars(std::string_view line)
{
    return sv::ExpandBacktickNames(TemplateVariables(), line);
}

void AddFilledLine(PublishRun& run, std::string_view templateLine)
{
    const std::optional<std::string> line = Filled(templateLine);
    run.filledLines.push_back(FilledLine{run.HTMLQ.records(), std::string(templateLine), line.has_value()});
    if (line) {
        AddHtmlLine(run, *line);
    }
}

void RefillTemplateVariables(PublishRun& run)
{
    // The page is copied over row by row; at each row the template lines noted there come first: a
    // kept one stood at that very row and is replaced, a dropped one may come back.
    PageLines rows;
    std::vector<FilledLine> filled;
    const PageLines& old = run.HTMLQ;
    auto next = run.filledLines.begin();
    for (std::size_t row = 0; row <= old.records(); ++row) {
        bool replaced = false;
        for (; next != run.filledLines.end() && next->row == row; ++next) {
            replaced = replaced || next->kept;
            std::optional<std::string> line = Filled(next->templateLine);
            filled.push_back(FilledLine{rows.records(), std::move(next->templateLine), line.has_value()});
            if (line) {
                rows.add(*line);
            }
        }
        if (!replaced && row < old.records()) {
            rows.add(old[row]);
        }
    }
    run.HTMLQ = std::move(rows);
    run.filledLines = std::move(filled);
}

} // namespace km::publishing
