// Boxes that hold a file or folder name: what they show of the program's text, and what they give
// back of what they show.
#include <QByteArray>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QVariant>

#include "platform/qtext/qt_text.h"
#include "platform/ui/window_impl.h"

namespace platform::ui {
namespace {

constexpr const char* kFileNameProperty = "fileName";
// The names the box was given, by the text it showed for each: a name whose bytes make no character
// shows U+FFFD, which gives the bytes back only where the folder still holds the file. An edit box
// keeps the last one; a combo box its items' too.
constexpr const char* kGivenNamesProperty = "givenNames";

void RememberName(QWidget* box, const QString& shown, const std::string& name)
{
    QVariantHash given =
        qobject_cast<QLineEdit*>(box) != nullptr ? QVariantHash() : box->property(kGivenNamesProperty).toHash();
    given.insert(shown, QByteArray(name.data(), static_cast<qsizetype>(name.size())));
    box->setProperty(kGivenNamesProperty, given);
}

} // namespace

bool HoldsFileName(const QObject* box)
{
    return box != nullptr && box->property(kFileNameProperty).toBool();
}

void Window::setFileNameBox(const std::string& name, bool on)
{
    QWidget* box = impl_->findWidget(name);
    if (qobject_cast<QLineEdit*>(box) == nullptr && qobject_cast<QComboBox*>(box) == nullptr) {
        impl_->fault("\"" + name + "\" is no edit or combo box to hold a file name");
        return;
    }
    box->setProperty(kFileNameProperty, on);
}

QString BoxShows(QWidget* box, const std::string& text)
{
    if (!HoldsFileName(box)) {
        return Q(text);
    }
    const QString shown = QName(text);
    RememberName(box, shown, text);
    return shown;
}

std::string BoxGives(const QWidget* box, const QString& shown)
{
    if (!HoldsFileName(box)) {
        return Typed(shown);
    }
    const QVariant given = box->property(kGivenNamesProperty).toHash().value(shown);
    if (given.isValid()) {
        const QByteArray name = given.toByteArray();
        return {name.constData(), static_cast<std::size_t>(name.size())};
    }
    // Typed or edited: the system's bytes of what it shows, each character Windows-1252 lacks
    // carried as the program holds a name the system gives.
    return qtext::NameFromQString(shown);
}

void ForgetGivenNames(QComboBox* combo)
{
    if (!HoldsFileName(combo)) {
        return;
    }
    const QVariantHash given = combo->property(kGivenNamesProperty).toHash();
    QVariantHash kept;
    if (const auto shown = given.find(combo->currentText()); shown != given.end()) {
        kept.insert(shown.key(), shown.value());
    }
    combo->setProperty(kGivenNamesProperty, kept);
}

} // namespace platform::ui
