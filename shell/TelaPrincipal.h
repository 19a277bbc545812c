#pragma once
// TFPrincipal: the program's one window. The operator opens the origin ("Filial") and the
// destination ("Matriz") database files, ticks the tables and corrections, and starts a
// conversion run with "Converter"; "Sair" leaves.
//
// The window owns the two connections and their default transactions for its whole life;
// nothing connects until a file is opened. Its handlers catch nothing: an error that escapes
// a click (a file that is not a database, an error escaping the run) is shown by the
// platform's default error display. During a run both "Abrir" buttons, the "Servidor..."
// links, "Converter", "Sair" and the check boxes are disabled, and a close request is
// ignored: the window must stay valid until the run returns (a signal interrupts a run, see
// Programa.h).
//
// Beyond the definition: a link "Servidor..." above each path box (lblServidorOrigem,
// lblServidorDestino) lets the operator type a server's database (or any path) for that side
// instead of choosing a file; opening it is the same sequence as "Abrir". Each side logs in
// with ISC_USER/ISC_PASSWORD when the environment has them, else with the fixed login; when
// the server refuses a login while opening, the operator is asked for a user and a password
// (password hidden) and the connect is tried again until it is accepted or the operator
// cancels (the refusal then reaches the default error display). An accepted login stays with
// its side, in memory only, until the program ends.
//
// Beside the defined controls: "Verificar" (the check before a run of the ticked steps, its
// result in a dialog that can be saved as a text file), the first client code ("5000" unless
// chosen, or "livre"), and after a successful run that wrote rows, the offer to save the record
// of the keys written. Both new controls are locked during a run like "Converter" and keep out
// of the defined tab order (Alt+V presses "Verificar", Alt+C reaches the first client code).
//
// The controls are public members named as in the window's definition, so that tests can
// look at and operate them.

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "Acesso.h"
#include "DialogoVerificacao.h"
#include "IBDatabase.h"
#include "IBTransaction.h"
#include "Passos.h"
#include "QtProgress.h"
#include "RegistroChaves.h"
#include "StringList.h"

class TFPrincipal : public QWidget {
    Q_OBJECT

  public:
    // The file-open dialog: the window, the initial folder and the filter (Qt's form, one
    // entry "*.FB (*.FB)"); nothing when the operator cancels.
    using TEscolheArquivo = std::function<std::optional<QString>(
        QWidget* dono, const QString& pastaInicial, const QString& filtro)>;

    // The login dialog: the window, the refusal's text and the user tried; nothing on cancel.
    using TPedeLogin = std::function<std::optional<TLogin>(QWidget* dono, const Text& mensagem,
                                                           const Text& usuario)>;
    // The server path dialog: the window and the side's path box text; nothing on cancel.
    using TPedeServidor =
        std::function<std::optional<QString>(QWidget* dono, const QString& atual)>;

    explicit TFPrincipal(QWidget* parent = nullptr);
    ~TFPrincipal() override;

    // "Abrir" of the origin and of the destination: roll the transaction back if in progress,
    // disconnect, choose a file; with a file, show its path, connect to it and, when it
    // answers, start the transaction. A connect error escapes. For an opened destination whose
    // triggers are switched off the operator is asked whether to switch them on now.
    void btAbrirDBOrigemClick(QObject* Sender);
    void btnAbrirClick(QObject* Sender);
    // "Servidor..." of the origin and of the destination: as "Abrir", with a typed database.
    void lblServidorOrigemClick(QObject* Sender);
    void lblServidorDestinoClick(QObject* Sender);
    // The checks of the destination (and that the origin is another database), then the run
    // with the controls locked; they are unlocked again even when an error escapes the run.
    void btnConverterClick(QObject* Sender);
    // Rolls the destination transaction back if in progress and closes the window.
    void btnSairClick(QObject* Sender);
    // The checks of the destination and of the origin's connection, then the check before a
    // run of the ticked steps, read-only, its result shown by mostraVerificacao.
    void btnVerificarClick(QObject* Sender);
    void DesabilitaBotoes();
    void HabilitaBotoes();

    // Replaceable for tests; by default Qt's file-open dialog and the dialogs of Dialogos.h.
    TEscolheArquivo escolheArquivo;
    TPedeLogin pedeLogin;
    TPedeServidor pedeServidor;
    // Replaceable for tests; by default Qt's save dialog (the check's text, the run's record).
    TDialogoVerificacao::TEscolheArquivoSalvar escolheArquivoSalvar;
    // Replaceable for tests; by default TDialogoVerificacao, modal.
    std::function<void(QWidget* dono, const QString& texto)> mostraVerificacao;

    // Connections before transactions: a transaction still in progress when the window goes
    // ends (with a commit) while its connection is still there.
    TIBDatabase ibdResulth;
    TIBDatabase ibdOrigem;
    TIBTransaction ibtTransacaoResulth;
    TIBTransaction ibtTransacaoOrigem;

    // The controls in creation order (parents before their children).
    TQtGauge Barra{this};
    QLabel Label1{this};
    TQtLabel lblInfo{this};
    QLabel Label3{this};
    QGroupBox gbxTabelasConverter{this};
    QCheckBox chkCLientes{&gbxTabelasConverter};
    QCheckBox chkFornecedores{&gbxTabelasConverter};
    QCheckBox chkProdutos{&gbxTabelasConverter};
    QCheckBox chkAtualizaEstoque{&gbxTabelasConverter};
    QCheckBox chkAtualizaClasFisc{&gbxTabelasConverter};
    QCheckBox chkAtualizaFornec{&gbxTabelasConverter};
    QLineEdit edtCaminhoBDDestino{this};
    QFrame pnlCabecalho{this};
    QLabel imgCabecalhoEsquerda{&pnlCabecalho};
    QLabel imgCabecalhoDireita{&pnlCabecalho};
    QLabel Label2{&pnlCabecalho};
    QPushButton btnAbrir{this};
    QPushButton btnConverter{this};
    QPushButton btnSair{this};
    QLineEdit edtCaminhoBDOrigem{this};
    QPushButton btAbrirDBOrigem{this};
    QLabel lblServidorOrigem{this};
    QLabel lblServidorDestino{this};
    QPushButton btnVerificar{this};
    QLabel lblPrimeiroCliente{this};
    QComboBox cbxPrimeiroCliente{this};

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    friend class TelaPrincipalTest;

    // True, after its warning, when the destination path is empty.
    bool VerificaCaminhoBDVazio();
    // True, after its warning, when the destination connection does not answer.
    bool VerificaConexaoBD();
    // True, after its warning, when the origin is the destination's database.
    bool VerificaMesmoBanco();
    void pIniciaListaParametros(TStringList& MParams);
    void pCarregaParametros(TStringList& MParams);
    // The first client code chosen; nothing, after a warning, when it is neither a number nor
    // livre.
    std::optional<TPrimeiroCliente> PrimeiroCliente();
    // After a successful run that wrote clients, suppliers or products: asks whether to save
    // the record, and saves it where the operator says.
    void OfereceSalvarRelatorio(const TRegistroChaves& registro);
    // The steps' check boxes, in the order of Passos().
    std::array<QCheckBox*, kQuantidadePassos> CaixasPassos();

    // "Abrir" of a side, with `escolhe` in place of the file dialog.
    void AbreBanco(TIBTransaction& transacao, TIBDatabase& banco, QLineEdit& caminho, TLado lado,
                   const std::function<std::optional<QString>()>& escolhe);
    std::optional<QString> EscolheArquivoFB();
    // Runs a click handler; what escapes it goes to the default error display.
    void Executa(void (TFPrincipal::*handler)(QObject*), QObject* sender);

    bool emConversao_ = false;
};
