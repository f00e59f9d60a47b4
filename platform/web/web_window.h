#pragma once

// A window of its own that shows web pages in an embedded browser. It is not modal: the program's
// other windows go on working while it is open, and it stays open until the user closes it or the
// object goes. Keys typed while the browser has the focus go to the page.

#include <memory>
#include <string>

namespace platform::web {

// Where the browser lies in the window's client area, in pixels.
struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Box&, const Box&) = default;
};

// Whether web pages can be shown in this process; when not, `why` says so. The browser engine
// refuses to run as the superuser inside its sandbox, and would end the whole program.
bool WebPagesCanBeShown(std::string& why);

class WebWindow {
public:
    // Opens the window centred on the screen with `caption` and a client area of `width` x `height`
    // pixels, showing an empty page. The browser fills the window but for 10 pixels at each edge.
    WebWindow(const std::string& caption, int width, int height);
    ~WebWindow(); // takes the window down when the user has not closed it
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;

    bool isOpen() const; // false once the user has closed the window
    // Loads `address` (Windows-1252) into the browser; the page comes while the program's windows
    // wait for input.
    void go(const std::string& address);
    std::string address() const; // the address asked for last (blank at the empty page)
    std::string caption() const;

    // ---- What tests look at and do
    // Lets the browser work until the page asked for last has loaded; false when it could not be
    // loaded or the window closed meanwhile.
    bool waitForPage();
    // The result of `script` run in the page, as text (the browser works meanwhile).
    std::string runScript(const std::string& script);
    // Runs `script` again while the browser works until it gives `expected` (keys typed reach the
    // page a moment later), or until the longest wait has passed; the last result.
    std::string runScriptUntil(const std::string& script, const std::string& expected);
    Box client() const;
    Box browser() const;
    void resizeClient(int width, int height);
    // Types `text` as the keyboard would, to what has the focus in the page.
    void type(const std::string& text);
    void close(); // the close box

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace platform::web
