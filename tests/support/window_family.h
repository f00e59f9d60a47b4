#pragma once

// The sans families that the windows' font resolves to on the machines the program meets
// (tools/bootstrap.sh installs them), and a guard that draws the windows in one of them.

#include <QApplication>
#include <QFont>

#include <array>

namespace km::test {

inline constexpr std::array<const char*, 3> kWindowFamilies{"DejaVu Sans", "Nimbus Sans", "Liberation Sans"};

// The family the windows' own font resolves to (their labels, buttons and lists draw in it) for the
// life of the object: the application's font in that family, at its own size.
class WindowFamily {
public:
    explicit WindowFamily(const char* family) : was_(QApplication::font())
    {
        QFont font = was_;
        font.setFamilies({QString::fromUtf8(family)});
        QApplication::setFont(font);
    }
    ~WindowFamily() { QApplication::setFont(was_); }
    WindowFamily(const WindowFamily&) = delete;
    WindowFamily& operator=(const WindowFamily&) = delete;

private:
    QFont was_;
};

} // namespace km::test
