#pragma once

// The news article page for the magazine's news desk: the event, the author and date, the report
// (which may hold HTML), the results so far as a table, and links to the event's and venue's web
// sites.

#include <string>
#include <vector>

namespace km::publishing {

struct NewsArticle {
    bool includeResults = false;
    std::string report; // up to 10000 characters
    std::string date;
    std::string author;
    std::string event;
    std::string venue;
};

// The page's lines (the series scored and shown as it is; its races' sailed flags set for the whole
// series first).
std::vector<std::string> NewsArticleLines(const NewsArticle& article);

// The page's file name, from the article's heading: the event and the venue, with the characters
// a file name cannot hold on any system put as "_"; ".htm" after it.
std::string NewsArticleFileName(const NewsArticle& article);

// Writes the page in UTF-8 into a fresh temporary folder under NewsArticleFileName: its full name,
// or blank after the file error was shown.
std::string WriteNewsArticle(const NewsArticle& article);

} // namespace km::publishing
