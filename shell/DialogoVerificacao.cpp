/*
 * Builds the dialog that shows the check's result and saves its text. The constructor lays out a
 * read-only view in a fixed-width font with "Salvar..." and "Fechar" below it. Salva asks the
 * chooser held in escolhe_ for a file and writes whatever text the view holds at that moment.
 * DialogoSalvar wraps Qt's save dialog in the form the chooser type expects. Because the chooser
 * comes in as a function, the caller decides how the file is picked.
 */
#include "DialogoVerificacao.h"

#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <exception>

#include "Error.h"
#include "Platform.h"
#include "RelatorioConversao.h"

TDialogoVerificacao::TDialogoVerificacao(QWidget* dono, const QString& texto,
                                         TEscolheArquivoSalvar escolhe)
    : QDialog(dono), escolhe_(std::move(escolhe)) {
    setObjectName(QStringLiteral("DialogoVerificacao"));
    setWindowTitle(QStringLiteral("Verificação da conversão"));
    resize(760, 480);
    txtResultado.setObjectName(QStringLiteral("txtResultado"));
    txtResultado.setReadOnly(true);
    // Without wrapping and with the fixed-width font below, columns in the result keep their
    // alignment; long lines scroll sideways instead.
    txtResultado.setLineWrapMode(QPlainTextEdit::NoWrap);
    txtResultado.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    txtResultado.setPlainText(texto);
    btnSalvar.setObjectName(QStringLiteral("btnSalvar"));
    btnSalvar.setText(QStringLiteral("Salvar..."));
    btnFechar.setObjectName(QStringLiteral("btnFechar"));
    btnFechar.setText(QStringLiteral("Fechar"));
    // As the default button, Enter closes the dialog.
    btnFechar.setDefault(true);

    // The text above, the two buttons at the right below it.
    layout_.addWidget(&txtResultado, 0, 0, 1, 3);
    // Columns 1 and 2 hold the buttons; column 0 of this row is empty but stretches (see
    // setColumnStretch), which pushes both buttons to the right edge.
    layout_.addWidget(&btnSalvar, 1, 1);
    layout_.addWidget(&btnFechar, 1, 2);
    layout_.setColumnStretch(0, 1);

    connect(&btnSalvar, &QPushButton::clicked, this, &TDialogoVerificacao::Salva);
    connect(&btnFechar, &QPushButton::clicked, this, &QDialog::accept);
}

void TDialogoVerificacao::Salva() {
    // Starts in the home folder with "verificacao.txt" suggested; the chooser may return any path.
    const std::optional<QString> arquivo = escolhe_(
        this, QDir::homePath(), QStringLiteral("Texto (*.txt)"), QStringLiteral("verificacao.txt"));
    // A cancelled choice writes nothing and shows nothing.
    if (!arquivo)
        return;
    try {
        // The text is read back from the view, then converted by TextoParaArquivo before
        // GravaArquivo writes it.
        GravaArquivo(std::filesystem::path(arquivo->toStdU16String()),
                     TextoParaArquivo(txtResultado.toPlainText().toStdU16String()));
    } catch (const std::exception& e) {
        // Any std::exception from converting or writing becomes an error box; the dialog stays
        // open, so the operator can try another file.
        ShowError(ErrorMessage(e));
    }
}

std::optional<QString> DialogoSalvar(QWidget* dono, const QString& pasta, const QString& filtro,
                                     const QString& nome) {
    // The suggested name is joined to the folder to form the initial path; the dialog's title is
    // left empty.
    const QString arquivo =
        QFileDialog::getSaveFileName(dono, QString(), QDir(pasta).filePath(nome), filtro);
    // Qt returns an empty string when the operator cancels, which becomes nothing here.
    if (arquivo.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(arquivo);
}
