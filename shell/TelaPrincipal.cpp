/*
 * Builds and runs the program's main window. The constructor configures the two database
 * connections, places every control at fixed pixel coordinates, and sets fonts, pictures and the
 * tab order. Each button and link is routed through Executa, which turns an escaping exception
 * into the platform's unhandled-error box. Opening a side goes through AbreBanco, which asks for a
 * file or a server path and then retries the connection until a login is accepted or the operator
 * cancels. "Verificar" runs the check under a wait cursor and shows its text. "Converter" runs the
 * conversion with the controls disabled and emConversao_ set, which closeEvent reads to refuse
 * closing; afterwards it offers to save the record of keys written. The file, login, server and
 * save dialogs are held in function members set to the real ones, so whoever replaces those
 * members decides the answers.
 */
#include "TelaPrincipal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QIcon>
#include <QPixmap>
#include <exception>

#include "ClassesConversaoController.h"
#include "Dialogos.h"
#include "Error.h"
#include "Interrupcao.h"
#include "Operacoes.h"
#include "Platform.h"
#include "PrimeiroCliente.h"
#include "RelatorioConversao.h"
#include "Verificacao.h"

// The pictures live in this library's resources; a static library needs them pulled in.
static void IniciaRecursos() {
    // Kept at file scope, outside the anonymous namespace, because Qt's Q_INIT_RESOURCE cannot be
    // used inside a namespace.
    Q_INIT_RESOURCE(resources);
}

namespace {

// The window's font is Tahoma; where it is not installed, the closest sans font that is.
QString FamiliaDaFonte() {
    // The first installed family in this order wins; only when none is installed does the system's
    // general font decide.
    for (const char* familia : {"Tahoma", "Liberation Sans", "DejaVu Sans"})
        if (QFontDatabase::hasFamily(QString::fromLatin1(familia)))
            return QString::fromLatin1(familia);
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QFont Fonte(int pixels, bool negrito) {
    QFont font(FamiliaDaFonte());
    font.setPixelSize(pixels);
    font.setBold(negrito);
    return font;
}

// A glyph holds two images side by side: normal, then disabled.
QIcon Glyph(const QString& recurso) {
    const QPixmap glyph(recurso);
    // Half the picture's width is each image's width; with an odd width the last column is
    // dropped, so a 33-pixel picture gives two 16-pixel images.
    const int largura = glyph.width() / 2;
    QIcon icon;
    icon.addPixmap(glyph.copy(0, 0, largura, glyph.height()), QIcon::Normal);
    icon.addPixmap(glyph.copy(largura, 0, largura, glyph.height()), QIcon::Disabled);
    return icon;
}

void Imagem(QLabel& imagem, const QString& recurso) {
    imagem.setAlignment(Qt::AlignCenter);
    // Scaled to the label's current size, so the label's geometry must be set before this is
    // called; the constructor sets it in the controls loop first.
    imagem.setPixmap(
        QPixmap(recurso).scaled(imagem.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void Botao(QPushButton& botao, const QString& texto, const QIcon& glyph) {
    botao.setText(texto);
    botao.setIcon(glyph);
    botao.setIconSize(QSize(16, 16));
}

std::optional<QString> DialogoAbrir(QWidget* dono, const QString& pastaInicial,
                                    const QString& filtro) {
    const QString arquivo = QFileDialog::getOpenFileName(dono, QString(), pastaInicial, filtro);
    if (arquivo.isEmpty())
        return std::nullopt;
    // Qt answers with '/'; the path is shown and used as the system writes it ('\' on Windows).
    return QDir::toNativeSeparators(arquivo);
}

void MostraVerificacao(QWidget* dono, const QString& texto,
                       const TDialogoVerificacao::TEscolheArquivoSalvar& escolhe) {
    // exec() blocks until the operator closes the dialog; the dialog is destroyed on return.
    TDialogoVerificacao dialogo(dono, texto, escolhe);
    dialogo.exec();
}

// A wait cursor while the window is busy without processing messages.
struct TCursorEspera {
    TCursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    // Restored in the destructor, so leaving the scope by an exception also restores the cursor.
    ~TCursorEspera() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

TFPrincipal::TFPrincipal(QWidget* parent)
    : QWidget(parent),
      escolheArquivo(DialogoAbrir),
      pedeLogin(PedeLogin),
      pedeServidor(PedeCaminhoServidor),
      escolheArquivoSalvar(DialogoSalvar),
      mostraVerificacao([this](QWidget* dono, const QString& texto) {
          // escolheArquivoSalvar is read when the dialog is shown, not when the window is built,
          // so a later change to that member still takes effect.
          MostraVerificacao(dono, texto, escolheArquivoSalvar);
      }) {
    IniciaRecursos();
    // Both sides get the same connection setup and the default login from ResolveLogin; only the
    // destination's transaction gets a lock wait.
    ConfiguraConexao(ibdResulth, ibtTransacaoResulth);
    ConfiguraConexao(ibdOrigem, ibtTransacaoOrigem);
    for (TIBDatabase* banco : {&ibdResulth, &ibdOrigem})
        DefineLogin(*banco, ResolveLogin({}, {}));
    DefineEsperaBloqueio(ibtTransacaoResulth, kEsperaBloqueioPadrao);

    setObjectName(QStringLiteral("FPrincipal"));
    setWindowTitle(QStringLiteral("Ferramenta de Unificação de Dados - Quorvane"));
    // Without a maximize button, and with the fixed size below, the window cannot be resized.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/images/icone.png")));
    setFixedSize(633, 324);
    move(342, 110);
    setFont(Fonte(11, false));

    const QFont negrito = Fonte(11, true);
    struct TControle {
        QWidget& widget;
        const char* nome;
        int left, top, width, height;
    };
    // Each entry gives a widget its object name and its geometry (left, top, width, height) in
    // pixels, relative to the widget's parent. Changing a number here moves that control.
    const TControle controles[] = {
        {Barra, "Barra", 6, 260, 611, 15},
        {Label1, "Label1", 6, 125, 220, 13},
        {lblInfo, "lblInfo", 11, 243, 3, 13},
        {Label3, "Label3", 6, 80, 209, 13},
        {gbxTabelasConverter, "gbxTabelasConverter", 5, 169, 612, 64},
        {chkCLientes, "chkCLientes", 49, 17, 97, 17},
        {chkFornecedores, "chkFornecedores", 180, 17, 97, 17},
        {chkProdutos, "chkProdutos", 332, 17, 97, 17},
        {chkAtualizaEstoque, "chkAtualizaEstoque", 424, 17, 137, 17},
        {chkAtualizaClasFisc, "chkAtualizaClasFisc", 49, 40, 99, 17},
        {chkAtualizaFornec, "chkAtualizaFornec", 181, 39, 148, 17},
        {edtCaminhoBDDestino, "edtCaminhoBDDestino", 5, 141, 516, 21},
        {pnlCabecalho, "pnlCabecalho", 0, 0, 633, 73},
        {imgCabecalhoEsquerda, "imgCabecalhoEsquerda", 1, 10, 137, 64},
        {imgCabecalhoDireita, "imgCabecalhoDireita", 503, 1, 132, 71},
        {Label2, "Label2", 150, 25, 411, 18},
        {btnAbrir, "btnAbrir", 533, 138, 83, 25},
        {btnConverter, "btnConverter", 445, 282, 83, 25},
        {btnSair, "btnSair", 533, 283, 83, 25},
        {edtCaminhoBDOrigem, "edtCaminhoBDOrigem", 6, 95, 515, 21},
        {btAbrirDBOrigem, "btAbrirDBOrigem", 534, 93, 83, 25},
        {lblServidorOrigem, "lblServidorOrigem", 421, 78, 100, 15},
        {lblServidorDestino, "lblServidorDestino", 421, 123, 100, 15},
        // Beside the defined controls, in the free space left of "Converter".
        {btnVerificar, "btnVerificar", 357, 282, 83, 25},
        {lblPrimeiroCliente, "lblPrimeiroCliente", 6, 288, 94, 13},
        {cbxPrimeiroCliente, "cbxPrimeiroCliente", 102, 284, 90, 21},
    };
    for (const TControle& c : controles) {
        c.widget.setObjectName(QString::fromLatin1(c.nome));
        c.widget.setGeometry(c.left, c.top, c.width, c.height);
    }

    Label1.setText(QStringLiteral("Caminho do Banco de Dados da Matriz: "));
    Label3.setText(QStringLiteral("Caminho do Banco de Dados da Filial: "));
    gbxTabelasConverter.setTitle(QStringLiteral("Tabelas à converter"));
    // The check boxes inherit the group box's bold font.
    for (QWidget* w : {static_cast<QWidget*>(&Label1), static_cast<QWidget*>(&lblInfo),
                       static_cast<QWidget*>(&Label3), static_cast<QWidget*>(&gbxTabelasConverter)})
        w->setFont(negrito);
    // Box i takes its caption from step i of Passos(), so the order in CaixasPassos must follow
    // the order of the steps.
    for (size_t i = 0; i < kQuantidadePassos; ++i)
        CaixasPassos()[i]->setText(QString::fromUtf16(Passos()[i].caixa));

    // The path boxes only show the paths that "Abrir" put there.
    edtCaminhoBDDestino.setEnabled(false);
    // Disabled boxes cannot be typed into and do not take focus; only AbreBanco writes these
    // paths.
    edtCaminhoBDOrigem.setEnabled(false);

    // The header is white whatever the window's background.
    QPalette branco = pnlCabecalho.palette();
    // Without autofill the panel would not paint the white Window colour set here.
    branco.setColor(QPalette::Window, Qt::white);
    pnlCabecalho.setPalette(branco);
    pnlCabecalho.setAutoFillBackground(true);
    Imagem(imgCabecalhoEsquerda, QStringLiteral(":/images/cabecalho_esquerda.png"));
    Imagem(imgCabecalhoDireita, QStringLiteral(":/images/cabecalho_direita.png"));
    Label2.setText(QStringLiteral("Ferramenta de Unificação de Dados - Quorvane"));
    Label2.setFont(Fonte(15, true));
    QPalette titulo = Label2.palette();
    titulo.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
    Label2.setPalette(titulo);

    // Built once and shared by both "Abrir" buttons.
    const QIcon abrir = Glyph(QStringLiteral(":/images/glyph_abrir.png"));
    Botao(btnAbrir, QStringLiteral("Abrir"), abrir);
    Botao(btnConverter, QStringLiteral("Converter"),
          Glyph(QStringLiteral(":/images/glyph_converter.png")));
    Botao(btnSair, QStringLiteral("Sair"), Glyph(QStringLiteral(":/images/glyph_sair.png")));
    Botao(btAbrirDBOrigem, QStringLiteral("Abrir"), abrir);
    // The links take no keyboard focus, so the tab order stays as defined.
    for (QLabel* link : {&lblServidorOrigem, &lblServidorDestino}) {
        // Rich text is needed for the anchor; a click reaches the window through linkActivated,
        // connected at the end of the constructor.
        link->setTextFormat(Qt::RichText);
        link->setText(QStringLiteral("<a href=\"servidor\">Servidor...</a>"));
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        link->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        link->setToolTip(
            QStringLiteral("Informar um banco de dados em um servidor "
                           "(servidor:caminho) em vez de escolher um arquivo"));
    }
    // The '&' gives "Verificar" Alt+V as a mnemonic; the button reuses the conversion glyph.
    Botao(btnVerificar, QStringLiteral("&Verificar"),
          Glyph(QStringLiteral(":/images/glyph_converter.png")));
    lblPrimeiroCliente.setText(QStringLiteral("Primeiro &cliente:"));
    lblPrimeiroCliente.setFont(negrito);
    lblPrimeiroCliente.setBuddy(&cbxPrimeiroCliente);
    // Editable, so any code can be typed besides the two offered; PrimeiroCliente validates the
    // text only when a check or run starts.
    cbxPrimeiroCliente.setEditable(true);
    cbxPrimeiroCliente.addItems({QString::number(kPrimeiroClientePadrao), QStringLiteral("livre")});
    cbxPrimeiroCliente.setToolTip(
        QStringLiteral("Código do primeiro cliente convertido. \"livre\": o maior código "
                       "numérico de cliente da matriz mais 1, para unificar uma segunda filial."));
    // The defined tab order stays as it is: the new controls take the focus by click or by
    // their mnemonics only.
    btnVerificar.setFocusPolicy(Qt::ClickFocus);
    // An editable combo box has its own line edit, which needs the same policy or it would still
    // take the focus by Tab.
    cbxPrimeiroCliente.setFocusPolicy(Qt::ClickFocus);
    cbxPrimeiroCliente.lineEdit()->setFocusPolicy(Qt::ClickFocus);

    // Keyboard order: the group box's boxes, the destination's path and "Abrir", the run's
    // buttons, then the origin's path and "Abrir". The path boxes, being disabled, and the
    // header, labels and gauge never take the focus.
    QWidget* ordem[] = {
        &chkCLientes,         &chkFornecedores,   &chkProdutos,         &chkAtualizaEstoque,
        &chkAtualizaClasFisc, &chkAtualizaFornec, &edtCaminhoBDDestino, &btnAbrir,
        &btnConverter,        &btnSair,           &edtCaminhoBDOrigem,  &btAbrirDBOrigem};
    // Links each widget to the next: 12 widgets give 11 pairs, from ordem[0]→ordem[1] up to
    // ordem[10]→ordem[11].
    for (size_t i = 1; i < std::size(ordem); ++i)
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);

    // Every handler takes its sender and runs through Executa, so each click is covered by the
    // same exception handling.
    const std::pair<QPushButton*, void (TFPrincipal::*)(QObject*)> cliques[] = {
        {&btAbrirDBOrigem, &TFPrincipal::btAbrirDBOrigemClick},
        {&btnAbrir, &TFPrincipal::btnAbrirClick},
        {&btnConverter, &TFPrincipal::btnConverterClick},
        {&btnSair, &TFPrincipal::btnSairClick},
        {&btnVerificar, &TFPrincipal::btnVerificarClick},
    };
    for (const auto& [botao, handler] : cliques)
        connect(botao, &QPushButton::clicked, this,
                [this, botao, handler] { Executa(handler, botao); });
    const std::pair<QLabel*, void (TFPrincipal::*)(QObject*)> links[] = {
        {&lblServidorOrigem, &TFPrincipal::lblServidorOrigemClick},
        {&lblServidorDestino, &TFPrincipal::lblServidorDestinoClick},
    };
    // linkActivated carries the link's href, which the lambda ignores; both links lead to their
    // own handler.
    for (const auto& [link, handler] : links)
        connect(link, &QLabel::linkActivated, this,
                [this, link, handler] { Executa(handler, link); });
}

TFPrincipal::~TFPrincipal() = default;

void TFPrincipal::Executa(void (TFPrincipal::*handler)(QObject*), QObject* sender) {
    try {
        (this->*handler)(sender);
    } catch (const std::exception& e) {
        // An exception is shown through the platform instead of propagating into Qt's event loop;
        // the handler's remaining steps are skipped.
        Platform().ShowUnhandledError(ErrorMessage(e));
    }
}

std::optional<QString> TFPrincipal::EscolheArquivoFB() {
    // Starts in the program's own folder and lists only files matching *.FB.
    return escolheArquivo(this, QCoreApplication::applicationDirPath(),
                          QStringLiteral("*.FB (*.FB)"));
}

void TFPrincipal::AbreBanco(TIBTransaction& transacao, TIBDatabase& banco, QLineEdit& caminho,
                            TLado lado, const std::function<std::optional<QString>()>& escolhe) {
    // Runs before the chooser is asked, so it happens even when no file is then chosen.
    PreparaAbertura(transacao, banco);
    const std::optional<QString> arquivo = escolhe();
    if (!arquivo)
        return;
    // The path is shown before connecting, so it stays in the box even if the connection then
    // fails.
    caminho.setText(*arquivo);
    // Each EAcessoNegado asks for a new login and retries with it. Cancelling rethrows the
    // refusal, which Executa then shows. Any other exception leaves the loop unchanged.
    for (;;) {
        try {
            ConectaLado(transacao, banco, arquivo->toStdU16String(), lado);
            return;
        } catch (const EAcessoNegado& e) {
            std::optional<TLogin> login = pedeLogin(this, e.Message(), UsuarioDe(banco));
            if (!login)
                throw;
            // The dialog asks only for user and password, so the role already set on the database
            // is copied into the new login to keep it.
            login->papel = banco.Params().Value(u"sql_role_name");
            DefineLogin(banco, *login);
        }
    }
}

void TFPrincipal::btAbrirDBOrigemClick(QObject*) {
    AbreBanco(ibtTransacaoOrigem, ibdOrigem, edtCaminhoBDOrigem, TLado::Origem,
              [this] { return EscolheArquivoFB(); });
}

void TFPrincipal::btnAbrirClick(QObject*) {
    AbreBanco(ibtTransacaoResulth, ibdResulth, edtCaminhoBDDestino, TLado::Destino,
              [this] { return EscolheArquivoFB(); });
    // Reached whenever AbreBanco returns without throwing, including when the file choice was
    // cancelled.
    OfereceAtivarTriggers(ibdResulth, ibtTransacaoResulth);
}

void TFPrincipal::lblServidorOrigemClick(QObject*) {
    AbreBanco(ibtTransacaoOrigem, ibdOrigem, edtCaminhoBDOrigem, TLado::Origem,
              [this] { return pedeServidor(this, edtCaminhoBDOrigem.text()); });
}

void TFPrincipal::lblServidorDestinoClick(QObject*) {
    AbreBanco(ibtTransacaoResulth, ibdResulth, edtCaminhoBDDestino, TLado::Destino,
              [this] { return pedeServidor(this, edtCaminhoBDDestino.text()); });
    OfereceAtivarTriggers(ibdResulth, ibtTransacaoResulth);
}

void TFPrincipal::btnConverterClick(QObject*) {
    // Each of these tests returns true when it found a problem; the run stops at the first one.
    if (VerificaCaminhoBDVazio())
        return;
    if (VerificaConexaoBD())
        return;
    if (VerificaMesmoBanco())
        return;
    const std::optional<TPrimeiroCliente> primeiro = PrimeiroCliente();
    // PrimeiroCliente has already shown the warning; nothing is locked or run.
    if (!primeiro)
        return;

    // From here on the controls come back and a close request is honoured again however the
    // run ends; the option list is released before that. A signal that interrupted the run
    // asked the program to end: it does, once the run has been undone.
    struct TDesbloqueio {
        TFPrincipal& janela;
        // Runs on every exit after this point, including an exception thrown by the conversion. It
        // clears the flag, re-enables the controls and, if a signal asked the program to end,
        // leaves the event loop with 128 plus the signal's number (signal 2 gives 130).
        ~TDesbloqueio() {
            janela.emConversao_ = false;
            janela.HabilitaBotoes();
            if (const std::optional<TPedidoInterrupcao> pedido = InterrupcaoPedida())
                QCoreApplication::exit(128 + pedido->sinal);
        }
    } desbloqueio{*this};
    // Set only after desbloqueio exists, so every way out of the function clears it again.
    emConversao_ = true;
    DesabilitaBotoes();

    TStringList MParams;
    pIniciaListaParametros(MParams);
    // This overload reads the check boxes through the member of the same name.
    pCarregaParametros(MParams);
    TRegistroChaves registro;
    // The report is offered only when the conversion returns true; the record stays local and is
    // discarded otherwise.
    if (TClassesConversaoController().FEfetuaConversao(MParams, ibdOrigem, ibdResulth,
                                                       ibtTransacaoResulth, Barra, lblInfo,
                                                       {*primeiro, &registro}))
        OfereceSalvarRelatorio(registro);
}

void TFPrincipal::btnVerificarClick(QObject*) {
    if (VerificaCaminhoBDVazio())
        return;
    if (VerificaConexaoBD())
        return;
    // The origin must be connected too, since Verifica reads both sides.
    if (VerificaConexaoOrigem(ibdOrigem))
        return;
    const std::optional<TPrimeiroCliente> primeiro = PrimeiroCliente();
    if (!primeiro)
        return;
    TOpcoesConversao opcoes;
    // The same box-to-step mapping that pCarregaParametros uses for the run.
    for (size_t i = 0; i < kQuantidadePassos; ++i)
        opcoes[i] = CaixasPassos()[i]->isChecked();
    Text texto;
    {
        // Verifica does not process messages, so the wait cursor is the only sign the window is
        // busy. The inner scope ends before the dialog opens, so the normal cursor is already
        // back.
        TCursorEspera espera;
        texto = Verifica(ibdOrigem, ibdResulth, {opcoes, *primeiro}).Texto();
    }
    mostraVerificacao(this, QString::fromStdU16String(texto));
}

std::optional<TPrimeiroCliente> TFPrincipal::PrimeiroCliente() {
    const std::optional<TPrimeiroCliente> primeiro =
        LePrimeiroCliente(cbxPrimeiroCliente.currentText().toStdU16String());
    // The warning quotes kPrimeiroClienteMaximo, so the message follows that constant's value.
    if (!primeiro)
        ShowWarning(T("O primeiro cliente deve ser um número de 1 a ") +
                    IntToText(kPrimeiroClienteMaximo) + T(" ou a palavra livre!"));
    return primeiro;
}

void TFPrincipal::OfereceSalvarRelatorio(const TRegistroChaves& registro) {
    // With an empty record nothing is asked; otherwise the question comes first and the file
    // dialog only after a "Sim".
    if (registro.empty() ||
        !AskQuestion(T("Deseja salvar o relatório da conversão (os códigos da filial e os da "
                       "matriz de cada cliente, fornecedor e produto gravado)?")))
        return;
    // Starts in the home folder with "relatorio.csv" suggested.
    const std::optional<QString> arquivo = escolheArquivoSalvar(
        this, QDir::homePath(), QStringLiteral("CSV (*.csv)"), QStringLiteral("relatorio.csv"));
    if (!arquivo)
        return;
    try {
        GravaRelatorio(std::filesystem::path(arquivo->toStdU16String()), registro);
    } catch (const std::exception& e) {
        // A failed write is reported; the conversion itself has already ended and is not affected.
        ShowError(ErrorMessage(e));
    }
}

void TFPrincipal::btnSairClick(QObject*) {
    // Any open destination transaction is rolled back before closing, so "Sair" commits nothing.
    if (ibtTransacaoResulth.InTransaction())
        ibtTransacaoResulth.Rollback();
    close();
}

void TFPrincipal::DesabilitaBotoes() {
    // Covers every control that could start another action or change an open connection;
    // HabilitaBotoes must list the same controls.
    btnAbrir.setEnabled(false);
    btnConverter.setEnabled(false);
    btnSair.setEnabled(false);
    gbxTabelasConverter.setEnabled(false);
    btnVerificar.setEnabled(false);
    cbxPrimeiroCliente.setEnabled(false);
    // Opening another origin would disconnect the one the run is reading.
    btAbrirDBOrigem.setEnabled(false);
    lblServidorOrigem.setEnabled(false);
    lblServidorDestino.setEnabled(false);
}

void TFPrincipal::HabilitaBotoes() {
    // Mirrors DesabilitaBotoes control for control.
    btnAbrir.setEnabled(true);
    btnConverter.setEnabled(true);
    btnSair.setEnabled(true);
    gbxTabelasConverter.setEnabled(true);
    btnVerificar.setEnabled(true);
    cbxPrimeiroCliente.setEnabled(true);
    btAbrirDBOrigem.setEnabled(true);
    lblServidorOrigem.setEnabled(true);
    lblServidorDestino.setEnabled(true);
}

bool TFPrincipal::VerificaCaminhoBDVazio() {
    // The test only sees the destination path box, which holds what AbreBanco put there.
    return ::VerificaCaminhoBDVazio(edtCaminhoBDDestino.text().toStdU16String());
}

bool TFPrincipal::VerificaConexaoBD() {
    return ::VerificaConexaoBD(ibdResulth);
}

bool TFPrincipal::VerificaMesmoBanco() {
    return ::VerificaMesmoBanco(ibdOrigem, ibdResulth);
}

void TFPrincipal::pIniciaListaParametros(TStringList& MParams) {
    ::pIniciaListaParametros(MParams);
}

void TFPrincipal::pCarregaParametros(TStringList& MParams) {
    TOpcoesConversao opcoes;
    for (size_t i = 0; i < kQuantidadePassos; ++i)
        opcoes[i] = CaixasPassos()[i]->isChecked();
    ::pCarregaParametros(MParams, opcoes);
}

std::array<QCheckBox*, kQuantidadePassos> TFPrincipal::CaixasPassos() {
    // Position i is step i, matching Passos() and the loop in the constructor that sets the
    // captions.
    const std::array caixas{&chkCLientes,        &chkFornecedores,     &chkProdutos,
                            &chkAtualizaEstoque, &chkAtualizaClasFisc, &chkAtualizaFornec};
    // A box has its own name, place and tab order in the window's definition.
    static_assert(std::tuple_size_v<decltype(caixas)> == kQuantidadePassos,
                  "every step needs its check box in the window");
    return caixas;
}

void TFPrincipal::closeEvent(QCloseEvent* event) {
    // The run cannot be interrupted and uses the window's members until it returns.
    if (emConversao_) {
        // Ignoring the event keeps the window open; the close request is simply dropped, not
        // deferred.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
