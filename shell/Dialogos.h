#pragma once
// The window's two small modal dialogs, each with "OK" (usable once its fields are filled) and
// "Cancelar".
//
// TDialogoLogin asks for the user and the password of a side after the server refused its
// login, showing the refusal; the password is typed hidden and leaves the dialog only as its
// result. TDialogoServidor asks for the database of a side as text: a server's database
// ("servidor:caminho", "servidor/porta:caminho", "inet://servidor:porta/caminho") or a path;
// surrounding blanks are dropped.

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <optional>

#include "Acesso.h"

class TDialogoLogin final : public QDialog {
  public:
    TDialogoLogin(QWidget* dono, const Text& mensagem, const Text& usuario);
    TLogin Login() const;

    QLabel lblMensagem{this};
    QLineEdit edtUsuario{this};
    QLineEdit edtSenha{this};
    QDialogButtonBox botoes{this};

  private:
    // After the widgets, so that the layouts go first.
    QVBoxLayout layout_{this};
    QFormLayout campos_;
};

class TDialogoServidor final : public QDialog {
  public:
    TDialogoServidor(QWidget* dono, const QString& atual);
    QString Caminho() const;

    QLabel lblExplicacao{this};
    QLineEdit edtCaminho{this};
    QDialogButtonBox botoes{this};

  private:
    QVBoxLayout layout_{this};
};

// Show the dialog and wait; nothing when the operator cancels.
std::optional<TLogin> PedeLogin(QWidget* dono, const Text& mensagem, const Text& usuario);
std::optional<QString> PedeCaminhoServidor(QWidget* dono, const QString& atual);
