// The login and server dialogs: the password typed hidden, OK only once filled in, what they
// give back, and the modal calls that show them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "Dialogos.h"

namespace {

// Once the modal dialog of type T is up, `fill` operates it.
template <typename T, typename F>
void WhenShown(F fill) {
    // The zero-delay timer only fires once the event loop turns, which here happens inside the
    // modal loop of the dialog call that follows, so WhenShown must be called before that call. A
    // failed ASSERT_NE returns from this lambda only, not from the test.
    QTimer::singleShot(0, [fill] {
        auto* dialogo = dynamic_cast<T*>(QApplication::activeModalWidget());
        ASSERT_NE(dialogo, nullptr);
        fill(*dialogo);
    });
}

// The Ok button is dereferenced without a check, so only dialogs whose button box has an Ok button
// can be passed.
QPushButton& Ok(QDialogButtonBox& botoes) {
    return *botoes.button(QDialogButtonBox::Ok);
}

}  // namespace

TEST(DialogoLogin, ShowsTheRefusalAndHidesThePassword) {
    // The refusal text carries a carriage return; the label is expected to show it as a newline,
    // and plain text format keeps "<x> & y" as typed instead of reading it as markup.
    TDialogoLogin d(nullptr, T("O servidor recusou o acesso\rMotivo: <x> & y"), u"SYSDBA");
    EXPECT_EQ(d.edtSenha.echoMode(), QLineEdit::Password);
    EXPECT_EQ(d.edtUsuario.echoMode(), QLineEdit::Normal);
    EXPECT_EQ(d.edtUsuario.text(), QStringLiteral("SYSDBA"));
    EXPECT_TRUE(d.lblMensagem.text().startsWith(
        QStringLiteral("O servidor recusou o acesso\nMotivo: <x> & y")));
    EXPECT_EQ(d.lblMensagem.textFormat(), Qt::PlainText);
    EXPECT_EQ(d.botoes.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));

    // With the given user and an empty password, OK is enabled; a user of blanks only disables it.
    EXPECT_TRUE(Ok(d.botoes).isEnabled());
    d.edtUsuario.setText(QStringLiteral("  "));
    EXPECT_FALSE(Ok(d.botoes).isEnabled());
    d.edtUsuario.setText(QStringLiteral(" SUPORTE "));
    d.edtSenha.setText(QStringLiteral(" s e "));
    EXPECT_TRUE(Ok(d.botoes).isEnabled());
    // The user comes back trimmed while the password keeps its blanks as typed; the third field
    // stays empty.
    EXPECT_EQ(d.Login(), (TLogin{u"SUPORTE", u" s e ", u""}));
}

TEST(DialogoLogin, GivesTheLoginOnOkAndNothingOnCancel) {
    WhenShown<TDialogoLogin>([](TDialogoLogin& d) {
        d.edtSenha.setText(QStringLiteral("segredo"));
        Ok(d.botoes).click();
    });
    EXPECT_EQ(PedeLogin(nullptr, u"recusado", u"SYSDBA"), (TLogin{u"SYSDBA", u"segredo", u""}));

    WhenShown<TDialogoLogin>([](TDialogoLogin& d) {
        d.edtSenha.setText(QStringLiteral("segredo"));
        d.botoes.button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(PedeLogin(nullptr, u"recusado", u"SYSDBA"), std::nullopt);
}

TEST(DialogoServidor, GivesTheTypedDatabaseWithoutSurroundingBlanks) {
    TDialogoServidor d(nullptr, QStringLiteral("/dados/MATRIZ.FB"));
    EXPECT_EQ(d.edtCaminho.text(), QStringLiteral("/dados/MATRIZ.FB"));
    d.edtCaminho.setText(QStringLiteral("   "));
    EXPECT_FALSE(Ok(d.botoes).isEnabled());

    WhenShown<TDialogoServidor>([](TDialogoServidor& s) {
        s.edtCaminho.setText(QStringLiteral(" matriz/3051:C:\\Dados\\MATRIZ.FB "));
        Ok(s.botoes).click();
    });
    EXPECT_EQ(PedeCaminhoServidor(nullptr, QString()),
              QStringLiteral("matriz/3051:C:\\Dados\\MATRIZ.FB"));
    // reject() stands for Cancel, so the modal call gives nothing back.
    WhenShown<TDialogoServidor>([](TDialogoServidor& s) { s.reject(); });
    EXPECT_EQ(PedeCaminhoServidor(nullptr, QStringLiteral("x")), std::nullopt);
}
