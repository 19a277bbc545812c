/*
 * Builds the login and server-path dialogs on two shared helpers. Janela gives a dialog its title
 * and makes it modal. Botoes wires OK and Cancelar to accept and reject, and re-evaluates a fill
 * test on every edit of the listed fields to enable or disable OK. PedeLogin and
 * PedeCaminhoServidor run one of these dialogs to completion and hand back its value only when it
 * was accepted.
 */
#include "Dialogos.h"

#include <QPushButton>

#include "QtPlatform.h"

namespace {

// "OK" and "Cancelar"; OK is usable only while `preenchido` says so, checked on every edit.
template <typename TPreenchido>
void Botoes(QDialog& dialogo, QDialogButtonBox& botoes, std::initializer_list<QLineEdit*> campos,
            TPreenchido preenchido) {
    botoes.setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton* ok = botoes.button(QDialogButtonBox::Ok);
    botoes.button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    QObject::connect(&botoes, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    QObject::connect(&botoes, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    // The lambda holds the OK button pointer and the predicate by value, so it stays valid after
    // Botoes returns. The dialog is the connection's context, so the connections end with the
    // dialog.
    const auto atualiza = [ok, preenchido] { ok->setEnabled(preenchido()); };
    for (QLineEdit* campo : campos)
        QObject::connect(campo, &QLineEdit::textChanged, &dialogo, atualiza);
    // Run once now, so OK starts in the right state before any edit; for example, it is disabled
    // when the user field opens empty.
    atualiza();
}

void Janela(QDialog& dialogo, const char* titulo) {
    dialogo.setWindowTitle(QString::fromUtf8(titulo));
    dialogo.setModal(true);
}

}  // namespace

TDialogoLogin::TDialogoLogin(QWidget* dono, const Text& mensagem, const Text& usuario)
    : QDialog(dono) {
    Janela(*this, "Acesso ao banco de dados");
    lblMensagem.setText(TextoDaMensagem(mensagem) +
                        QStringLiteral("\n\nInforme o usuário e a senha para tentar de novo."));
    lblMensagem.setTextFormat(Qt::PlainText);
    lblMensagem.setWordWrap(true);
    edtUsuario.setText(QString::fromStdU16String(usuario));
    edtSenha.setEchoMode(QLineEdit::Password);
    // Only the user is tested: a user of blanks alone keeps OK disabled, while an empty password
    // still lets OK through. The password field is connected so that its edits re-run the test
    // too.
    Botoes(*this, botoes, {&edtUsuario, &edtSenha},
           [this] { return !edtUsuario.text().trimmed().isEmpty(); });

    campos_.addRow(QStringLiteral("Usuário:"), &edtUsuario);
    campos_.addRow(QStringLiteral("Senha:"), &edtSenha);
    layout_.addWidget(&lblMensagem);
    layout_.addLayout(&campos_);
    layout_.addWidget(&botoes);
    setMinimumWidth(420);
    // The password is what is missing, most of the time.
    (usuario.empty() ? edtUsuario : edtSenha).setFocus();
}

TLogin TDialogoLogin::Login() const {
    // The user is trimmed, as in the fill test, and the password is taken exactly as typed. The
    // last member is left value-initialised for the caller to set.
    return {edtUsuario.text().trimmed().toStdU16String(), edtSenha.text().toStdU16String(), {}};
}

TDialogoServidor::TDialogoServidor(QWidget* dono, const QString& atual) : QDialog(dono) {
    Janela(*this, "Banco de dados em um servidor");
    lblExplicacao.setText(QStringLiteral(
        "Banco de dados em um servidor Firebird, como servidor:caminho,\n"
        "servidor/porta:caminho ou inet://servidor:porta/caminho\n"
        "(por exemplo 192.168.0.10:C:\\Dados\\MATRIZ.FB), ou o caminho de um arquivo:"));
    lblExplicacao.setTextFormat(Qt::PlainText);
    edtCaminho.setText(atual);
    // OK is enabled only while the trimmed path is non-empty; Caminho applies the same trimming to
    // the result.
    Botoes(*this, botoes, {&edtCaminho}, [this] { return !Caminho().isEmpty(); });

    layout_.addWidget(&lblExplicacao);
    layout_.addWidget(&edtCaminho);
    layout_.addWidget(&botoes);
    setMinimumWidth(460);
    edtCaminho.setFocus();
}

QString TDialogoServidor::Caminho() const {
    return edtCaminho.text().trimmed();
}

std::optional<TLogin> PedeLogin(QWidget* dono, const Text& mensagem, const Text& usuario) {
    TDialogoLogin dialogo(dono, mensagem, usuario);
    // Cancel, Escape and closing the window all count as not accepted and yield nothing.
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogo.Login();
}

std::optional<QString> PedeCaminhoServidor(QWidget* dono, const QString& atual) {
    // The field starts with the current path, so the operator edits it instead of retyping it.
    TDialogoServidor dialogo(dono, atual);
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogo.Caminho();
}
