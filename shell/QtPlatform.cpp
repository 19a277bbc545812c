/*
 * Implements the platform layer on QMessageBox. Every box and question first goes through
 * FimPedido: once an interruption has been requested, the text is printed to standard error and no
 * box opens. Boxes take plain text converted by TextoDaMensagem and are owned by the active
 * window. The constructor registers the object as the program's platform, and the destructor
 * clears that registration.
 */
#include "QtPlatform.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

#include "Interrupcao.h"

namespace {

QMessageBox::Icon IconOf(TMessageKind kind) {
    switch (kind) {
        case TMessageKind::Warning:
            return QMessageBox::Warning;
        case TMessageKind::Information:
            return QMessageBox::Information;
        case TMessageKind::Error:
            break;
    }
    // Error, and any value not listed in the switch, gets the critical icon.
    return QMessageBox::Critical;
}

// After a signal asked the program to end nobody may be there to close a box: the message
// goes to standard error instead.
bool FimPedido(const Text& text) {
    if (!InterrupcaoPedida())
        return false;
    // Flushed at once, so the text is out even if the program ends right after.
    std::fprintf(stderr, "%s\n", ToUtf8(text).c_str());
    std::fflush(stderr);
    return true;
}

void ShowBox(QMessageBox::Icon icon, const Text& text) {
    if (FimPedido(text))
        return;
    QMessageBox box(icon, QGuiApplication::applicationDisplayName(), TextoDaMensagem(text),
                    QMessageBox::Ok, QApplication::activeWindow());
    // Database messages may hold '<' and '&': never read them as rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

QString TextoDaMensagem(const Text& text) {
    QString s = QString::fromStdU16String(text);
    // CR LF is replaced first; replacing single CRs first would turn "a\r\nb" into "a\n\nb", one
    // extra blank line per break.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

TQtPlatform::TQtPlatform() {
    SetPlatform(this);
}

TQtPlatform::~TQtPlatform() {
    SetPlatform(nullptr);
}

void TQtPlatform::ShowMessageBox(TMessageKind kind, const Text& text) {
    ShowBox(IconOf(kind), text);
}

bool TQtPlatform::AskQuestion(const Text& text) {
    if (FimPedido(text))
        return false;
    QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(),
                    TextoDaMensagem(text), QMessageBox::NoButton, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    QPushButton* sim = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
    // "Não" is the default button, so pressing Enter answers no.
    box.setDefaultButton(box.addButton(QStringLiteral("Não"), QMessageBox::NoRole));
    box.exec();
    // Only a click on "Sim" answers yes; any other way of closing the box counts as no.
    return box.clickedButton() == sim;
}

void TQtPlatform::ProcessMessages() {
    QCoreApplication::processEvents();
}

void TQtPlatform::ShowUnhandledError(const Text& message) {
    ShowBox(QMessageBox::Critical, message);
}
