#pragma once
// The dialog that shows the check before a run: the result as read-only text that scrolls, a
// "Salvar..." button that writes it to a text file the operator chooses (UTF-8, CR LF) and
// "Fechar".

#include <QDialog>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <optional>

class TDialogoVerificacao : public QDialog {
    Q_OBJECT

  public:
    // The save dialog: owner, initial folder, filter, suggested name; nothing when cancelled.
    using TEscolheArquivoSalvar = std::function<std::optional<QString>(
        QWidget* dono, const QString& pasta, const QString& filtro, const QString& nome)>;

    TDialogoVerificacao(QWidget* dono, const QString& texto, TEscolheArquivoSalvar escolhe);

    // Asks for a file and writes the text there; a failure is shown as an error message.
    void Salva();

    QPlainTextEdit txtResultado{this};
    QPushButton btnSalvar{this};
    QPushButton btnFechar{this};

  private:
    TEscolheArquivoSalvar escolhe_;
    QGridLayout layout_{this};
};

// Qt's save dialog, the path in the system's form.
std::optional<QString> DialogoSalvar(QWidget* dono, const QString& pasta, const QString& filtro,
                                     const QString& nome);
