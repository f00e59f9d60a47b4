#pragma once

#include <string>
#include <utility>
#include <vector>

// The work of publish-series, for the tool, the browser check and the benchmarks.

// What one run publishes.
struct PublishSeriesRequest {
    std::string in;           // the series file
    std::string out;          // the page
    std::string templateFile; // blank: the results page; a name without a folder: see FindTemplate
    std::string styleName;    // a style of the program's styles folder put into the page (blank: none)
    std::vector<std::pair<std::string, std::string>> options; // series options set before publishing
    std::string expect;                                       // a golden page the written page must equal
};

// Loads the series, scores it and lays out its view as the series window would (so that the page
// follows the view's sort order). The modules must be connected and the settings location set.
// 0 done, 1 the scoring run stopped, 2 the series could not be loaded or an option is unknown.
int LoadAndScoreSeries(const PublishSeriesRequest& request);

// The program folder is the tool's own folder, where the build puts the program's templates, styles
// and effects.
void UseToolFolderAsProgramFolder();

// Whether the style folders hold a style of the name, in any capitals, as the destination window
// looks the page's style up (the user's style folder, then the program's `styles`). When not, it
// tells on standard error under `tool`'s name which styles there are, and the run is a usage error
// (status 2). The program folder must be set.
bool KnownStyle(const std::string& name, const std::string& tool);

// The template file a name stands for. A name without a folder ("Competitor list.htm") is looked up
// where the Publish menu finds its templates: the user's template folder first, then the program's,
// the name compared without regard to case. Any other name is the file it names. Blank when there
// is no such file.
std::string FindTemplate(const std::string& name);

// Publishes the open, scored series with the template (the program's Results template unless one
// is named) to the request's OUT file, as the program does when the destination window says "a file"
// with the request's style. True when the page was written there (the program has said so); false
// when nothing was published: a page writer's window was cancelled or, in a program without
// windows, could not be shown, or the page could not be written (the program has said why).
bool PublishResultsPage(const PublishSeriesRequest& request);

// Sets the request's options so that the page holds every table: the summary, the race tables,
// prizes, codes, notes, contents and race dates.
void IncludeEveryTable(PublishSeriesRequest& request);

// The start of a browser check's run (browser-check, layout-check, print-check): its settings in
// OUTDIR/settings, the modules connected without windows, the tool's folder as the program folder,
// and the style checked (KnownStyle). False when the style is unknown: the run is a usage error, and
// the folders made for the settings are gone again.
bool StartBrowserCheck(const std::string& outDir, const std::string& styleName, const std::string& tool);

// Loads, scores and publishes the request's series with every table on, for the browser checks;
// false (told on standard error under `tool`'s name) when nothing could be published.
bool PublishEveryTable(PublishSeriesRequest& request, const char* tool);

// The tool's whole run: find the template, load, score, publish to OUT and compare the page with
// EXPECT (or, with the environment variable KM_UPDATE_GOLDEN=1, write EXPECT anew from it). Exit
// status: 0 done, 1 the run stopped (nothing was published), 2 a file could not be read or written
// (the template, the series, the golden page, or the page written, read back to be compared: it
// stays published), 3 the page differs from EXPECT.
int PublishSeriesFile(const PublishSeriesRequest& request);
