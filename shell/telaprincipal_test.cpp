// The main window on Qt's offscreen platform: its layout, the checks before a run, the option
// list, runs on fixture databases with the controls locked meanwhile, and its error paths.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QPixmap>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "Error.h"
#ifndef _WIN32
#include "FirebirdServer.h"  // the test server is started as POSIX processes are
#endif
#include "IBQuery.h"
#include "Operacoes.h"
#include "RecordingPlatform.h"
#include "TelaPrincipal.h"
#include "TempDatabase.h"

namespace {

// Texts the window is expected to pass to the platform; kErro is only the start of an error
// message, which goes on with the reason.
const Text kVazio = T("O caminho do banco de dados está vazio!");
const Text kSemConexao =
    T("Não foi possível se conectar ao Banco de Dados! Verifique sua conexão ou se o arquivo "
      "selecionado é válido! ");
const Text kSucesso = T("Conversão concluída com sucesso!");
const Text kErro = T("Ocorreu um erro durante a conversão! Motivo: ");

// Records like TRecordingPlatform, and lets a test look at the window from inside a run.
class TPlataformaDeTeste final : public TPlatform {
  public:
    // Installs itself as the platform for as long as it lives; as a fixture member declared before
    // the window, it is built before the window and destroyed after it, so every message of the
    // window's life is recorded here.
    TPlataformaDeTeste() { SetPlatform(this); }
    ~TPlataformaDeTeste() override { SetPlatform(nullptr); }

    // Records first, then throws when lancaNasMensagens is set, so a test can make every message
    // box fail, the run's own error message included.
    void ShowMessageBox(TMessageKind kind, const Text& text) override {
        messages.push_back({kind, text});
        if (lancaNasMensagens)
            throw EError(u"falha ao mostrar a mensagem");
    }
    // The run calls this per origin row, so aoProcessar lets a test look at or operate the window
    // in the middle of a run; processed staying 0 shows that no run started.
    void ProcessMessages() override {
        ++processed;
        if (aoProcessar)
            aoProcessar();
    }
    // Called for errors that escape a click handler; aoMostrarErro lets a test see the window's
    // state at that moment.
    void ShowUnhandledError(const Text& message) override {
        unhandled.push_back(message);
        if (aoMostrarErro)
            aoMostrarErro();
    }
    // Every question gets the same answer, resposta, and the question text is kept for comparison.
    bool AskQuestion(const Text& text) override {
        perguntas.push_back(text);
        return resposta;
    }

    std::vector<TRecordedMessage> messages;
    std::vector<Text> unhandled;
    std::vector<Text> perguntas;
    bool resposta = false;
    long processed = 0;
    bool lancaNasMensagens = false;
    std::function<void()> aoProcessar;
    std::function<void()> aoMostrarErro;
};

// Enabled state of the four controls that a run locks: btnAbrir, btnConverter, btnSair and
// the group box.
std::vector<bool> Travaveis(const TFPrincipal& j) {
    // Only these four; btAbrirDBOrigem, the server links, the check boxes and the newer controls
    // are checked one by one in the tests that need them.
    return {j.btnAbrir.isEnabled(), j.btnConverter.isEnabled(), j.btnSair.isEnabled(),
            j.gbxTabelasConverter.isEnabled()};
}
const std::vector<bool> kHabilitados{true, true, true, true};
const std::vector<bool> kDesabilitados{false, false, false, false};

// Converts through UTF-16 so that a path box's text can be compared with a Text path as is.
Text Texto(const QString& s) {
    return s.toStdU16String();
}

}  // namespace

// Declared a friend by TFPrincipal, which lets ListaDeOpcoes reach the window's private option
// list methods.
class TelaPrincipalTest : public ::testing::Test {
  protected:
    // The next file dialog chooses `arquivo`; nothing cancels it.
    void Escolhe(std::optional<Text> arquivo) {
        // Each call records the owner, the initial folder and the filter; an empty arquivo answers
        // as a cancelled dialog does.
        janela.escolheArquivo = [this, arquivo](QWidget* dono, const QString& pasta,
                                                const QString& filtro) -> std::optional<QString> {
            dialogos.push_back({dono, pasta, filtro});
            if (!arquivo)
                return std::nullopt;
            return QString::fromStdU16String(*arquivo);
        };
    }
    // The click goes through the window's own "Abrir" handler, with the file dialog replaced by
    // Escolhe's answer.
    void AbreOrigem(std::optional<Text> arquivo) {
        Escolhe(std::move(arquivo));
        janela.btAbrirDBOrigem.click();
    }
    void AbreDestino(std::optional<Text> arquivo) {
        Escolhe(std::move(arquivo));
        janela.btnAbrir.click();
    }

    // Starts the list, fills it from the current boxes and paths, and copies it out line by line
    // for comparison.
    static std::vector<Text> ListaDeOpcoes(TFPrincipal& j) {
        TStringList MParams;
        j.pIniciaListaParametros(MParams);
        j.pCarregaParametros(MParams);
        std::vector<Text> linhas;
        for (size_t i = 0; i < MParams.Count(); ++i)
            linhas.push_back(MParams[i]);
        return linhas;
    }

    struct TDialogo {
        QWidget* dono;
        QString pasta, filtro;
    };
    std::vector<TDialogo> dialogos;
    // Members are built in declaration order and destroyed in reverse: the platform is up before
    // the window and outlives it, and the window, declared last, is destroyed first.
    TPlataformaDeTeste plataforma;
    // The files outlive the window, whose connections close first.
    std::unique_ptr<TTempDatabase> origem, destino;
    TFPrincipal janela;
};

TEST_F(TelaPrincipalTest, WindowAndControlsAsDefined) {
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Ferramenta de Unificação de Dados - Quorvane"));
    // A fixed size and position; equal minimum and maximum sizes below mean the window cannot be
    // resized.
    EXPECT_EQ(janela.size(), QSize(633, 324));
    EXPECT_EQ(janela.minimumSize(), janela.maximumSize());  // not resizable
    EXPECT_FALSE(janela.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(janela.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(janela.pos(), QPoint(342, 110));
    EXPECT_FALSE(janela.windowIcon().isNull());

    QWidget* const gbx = &janela.gbxTabelasConverter;
    QWidget* const pnl = &janela.pnlCabecalho;
    struct Caso {
        QWidget* widget;
        const char* nome;
        QWidget* pai;
        QRect lugar;
        QString texto;
    } casos[] = {
        {&janela.Barra, "Barra", &janela, {6, 260, 611, 15}, "0%"},
        {&janela.Label1,
         "Label1",
         &janela,
         {6, 125, 220, 13},
         "Caminho do Banco de Dados da Matriz: "},
        {&janela.lblInfo, "lblInfo", &janela, {11, 243, 3, 13}, ""},
        {&janela.Label3,
         "Label3",
         &janela,
         {6, 80, 209, 13},
         "Caminho do Banco de Dados da Filial: "},
        {gbx, "gbxTabelasConverter", &janela, {5, 169, 612, 64}, "Tabelas à converter"},
        {&janela.chkCLientes, "chkCLientes", gbx, {49, 17, 97, 17}, "Clientes"},
        {&janela.chkFornecedores, "chkFornecedores", gbx, {180, 17, 97, 17}, "Fornecedores"},
        {&janela.chkProdutos, "chkProdutos", gbx, {332, 17, 97, 17}, "Produtos"},
        {&janela.chkAtualizaEstoque,
         "chkAtualizaEstoque",
         gbx,
         {424, 17, 137, 17},
         "Corrigir Estoque"},
        {&janela.chkAtualizaClasFisc, "chkAtualizaClasFisc", gbx, {49, 40, 99, 17}, "Corrigir NCM"},
        {&janela.chkAtualizaFornec,
         "chkAtualizaFornec",
         gbx,
         {181, 39, 148, 17},
         "Corrigir Fornecedores"},
        {&janela.edtCaminhoBDDestino, "edtCaminhoBDDestino", &janela, {5, 141, 516, 21}, ""},
        {pnl, "pnlCabecalho", &janela, {0, 0, 633, 73}, ""},
        {&janela.imgCabecalhoEsquerda, "imgCabecalhoEsquerda", pnl, {1, 10, 137, 64}, ""},
        {&janela.imgCabecalhoDireita, "imgCabecalhoDireita", pnl, {503, 1, 132, 71}, ""},
        {&janela.Label2,
         "Label2",
         pnl,
         {150, 25, 411, 18},
         "Ferramenta de Unificação de Dados - Quorvane"},
        {&janela.btnAbrir, "btnAbrir", &janela, {533, 138, 83, 25}, "Abrir"},
        {&janela.btnConverter, "btnConverter", &janela, {445, 282, 83, 25}, "Converter"},
        {&janela.btnSair, "btnSair", &janela, {533, 283, 83, 25}, "Sair"},
        {&janela.edtCaminhoBDOrigem, "edtCaminhoBDOrigem", &janela, {6, 95, 515, 21}, ""},
        {&janela.btAbrirDBOrigem, "btAbrirDBOrigem", &janela, {534, 93, 83, 25}, "Abrir"},
    };
    // Each control is checked for its object name, its parent, its place and its text.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.widget->objectName(), QString::fromLatin1(c.nome));
        EXPECT_EQ(c.widget->parentWidget(), c.pai);
        EXPECT_EQ(c.widget->geometry(), c.lugar);
        QString texto;
        // Only the first matching cast supplies the text; a widget matched by none, such as the
        // header frame, keeps an empty text and is expected to have "".
        if (auto* label = qobject_cast<QLabel*>(c.widget))
            texto = label->text();
        else if (auto* botao = qobject_cast<QAbstractButton*>(c.widget))
            texto = botao->text();
        else if (auto* edit = qobject_cast<QLineEdit*>(c.widget))
            texto = edit->text();
        else if (auto* caixa = qobject_cast<QGroupBox*>(c.widget))
            texto = caixa->title();
        else if (auto* barra = qobject_cast<QProgressBar*>(c.widget))
            texto = barra->text();
        EXPECT_EQ(texto, c.texto);
        // Only the path boxes start disabled; nothing starts ticked.
        EXPECT_EQ(c.widget->isEnabled(), qobject_cast<QLineEdit*>(c.widget) == nullptr);
        if (auto* caixa = qobject_cast<QCheckBox*>(c.widget)) {
            EXPECT_FALSE(caixa->isChecked());
        }
    }
}

TEST_F(TelaPrincipalTest, FontsColoursAndPictures) {
    // The expected family is the first of the three installed on the machine; the test stops if
    // none is.
    QString esperada;
    for (const char* f : {"Tahoma", "Liberation Sans", "DejaVu Sans"})
        if (esperada.isEmpty() && QFontDatabase::hasFamily(QString::fromLatin1(f)))
            esperada = QString::fromLatin1(f);
    ASSERT_FALSE(esperada.isEmpty()) << "install fonts-liberation2 or fonts-dejavu-core";

    const std::vector<QWidget*> negritos = {&janela.Label1,
                                            &janela.lblInfo,
                                            &janela.Label3,
                                            &janela.gbxTabelasConverter,
                                            &janela.chkCLientes,
                                            &janela.chkFornecedores,
                                            &janela.chkProdutos,
                                            &janela.chkAtualizaEstoque,
                                            &janela.chkAtualizaClasFisc,
                                            &janela.chkAtualizaFornec};
    const std::vector<QWidget*> normais = {
        &janela.btnAbrir,        &janela.btnConverter,        &janela.btnSair,
        &janela.btAbrirDBOrigem, &janela.edtCaminhoBDDestino, &janela.Barra};
    for (QWidget* w : negritos) {
        EXPECT_TRUE(w->font().bold()) << w->objectName().toStdString();
        EXPECT_EQ(w->font().pixelSize(), 11) << w->objectName().toStdString();
        EXPECT_EQ(w->font().family(), esperada) << w->objectName().toStdString();
    }
    for (QWidget* w : normais) {
        EXPECT_FALSE(w->font().bold()) << w->objectName().toStdString();
        EXPECT_EQ(w->font().pixelSize(), 11) << w->objectName().toStdString();
        EXPECT_EQ(w->font().family(), esperada) << w->objectName().toStdString();
    }
    const QFont titulo = janela.Label2.font();
    EXPECT_TRUE(titulo.bold());
    EXPECT_EQ(titulo.pixelSize(), 15);
    EXPECT_EQ(titulo.family(), esperada);
    // The title is the only control at pixel size 15, and the only one coloured.
    EXPECT_EQ(janela.Label2.palette().color(QPalette::WindowText), QColor(0x80, 0, 0));

    EXPECT_TRUE(janela.pnlCabecalho.autoFillBackground());
    EXPECT_EQ(janela.pnlCabecalho.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(janela.imgCabecalhoEsquerda.pixmap().size(), QSize(137, 64));
    EXPECT_EQ(janela.imgCabecalhoDireita.pixmap().size(), QSize(132, 71));

    // Each glyph: a normal and a distinct disabled image; both "Abrir" buttons share one.
    for (QPushButton* b :
         {&janela.btnAbrir, &janela.btnConverter, &janela.btnSair, &janela.btAbrirDBOrigem}) {
        // Each button's icon is drawn at 16 by 16 in its normal and its disabled mode; the two
        // images must differ so that a locked button looks locked.
        const QImage normal = b->icon().pixmap(16, 16, QIcon::Normal).toImage();
        const QImage desabilitado = b->icon().pixmap(16, 16, QIcon::Disabled).toImage();
        EXPECT_FALSE(normal.isNull()) << b->objectName().toStdString();
        EXPECT_NE(normal, desabilitado) << b->objectName().toStdString();
    }
    EXPECT_EQ(janela.btnAbrir.icon().pixmap(16, 16).toImage(),
              janela.btAbrirDBOrigem.icon().pixmap(16, 16).toImage());
    EXPECT_NE(janela.btnAbrir.icon().pixmap(16, 16).toImage(),
              janela.btnSair.icon().pixmap(16, 16).toImage());
}

// Walks the focus chain from the window back to itself and keeps only widgets that take tab focus;
// the server links, "Verificar" and the first client code must not appear.
TEST_F(TelaPrincipalTest, TabOrder) {
    std::vector<QString> ordem;
    for (QWidget* w = janela.nextInFocusChain(); w != &janela; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            ordem.push_back(w->objectName());
    const std::vector<QString> esperada = {
        "chkCLientes",         "chkFornecedores",   "chkProdutos",         "chkAtualizaEstoque",
        "chkAtualizaClasFisc", "chkAtualizaFornec", "edtCaminhoBDDestino", "btnAbrir",
        "btnConverter",        "btnSair",           "edtCaminhoBDOrigem",  "btAbrirDBOrigem"};
    EXPECT_EQ(ordem, esperada);
}

// The eight names come first in every case; after them comes one NAME=S line per ticked box, in
// the boxes' fixed order and not in the order they were ticked, as the case ticking 4, 3, 2, 1, 0,
// 5 shows.
TEST_F(TelaPrincipalTest, OptionListFromTheTickedBoxes) {
    const std::vector<Text> nomes = {u"CLIENTES",           u"FORNECEDORES",     u"PRODUTOS",
                                     u"ATUALIZAESTOQUE",    u"ATUALIZACLASFISC", u"ATUALIZAFORNEC",
                                     u"CAMINHO BD DESTINO", u"CAMINHO BD ORIGEM"};
    QCheckBox* const caixas[] = {&janela.chkCLientes,         &janela.chkFornecedores,
                                 &janela.chkProdutos,         &janela.chkAtualizaEstoque,
                                 &janela.chkAtualizaClasFisc, &janela.chkAtualizaFornec};
    struct Caso {
        std::vector<int> marcadas;
        std::vector<Text> depoisDosNomes;
    } casos[] = {
        {{}, {}},
        {{0, 2}, {u"CLIENTES=S", u"PRODUTOS=S"}},
        {{5, 3}, {u"ATUALIZAESTOQUE=S", u"ATUALIZAFORNEC=S"}},
        {{4, 3, 2, 1, 0, 5},
         {u"CLIENTES=S", u"FORNECEDORES=S", u"PRODUTOS=S", u"ATUALIZAESTOQUE=S",
          u"ATUALIZACLASFISC=S", u"ATUALIZAFORNEC=S"}},
    };
    for (const Caso& c : casos) {
        // Every box is cleared before each case, so ticks of an earlier case do not carry over.
        for (QCheckBox* caixa : caixas)
            caixa->setChecked(false);
        for (int i : c.marcadas)
            caixas[i]->setChecked(true);
        std::vector<Text> esperada = nomes;
        esperada.insert(esperada.end(), c.depoisDosNomes.begin(), c.depoisDosNomes.end());
        EXPECT_EQ(ListaDeOpcoes(janela), esperada) << c.marcadas.size() << " marcadas";
    }
}

// The origin is open and a box is ticked, yet an empty destination path stops the click with a
// warning before anything else.
TEST_F(TelaPrincipalTest, EmptyDestinationPathOnlyWarns) {
    // The origin's path is not looked at.
    origem = std::make_unique<TTempDatabase>();
    AbreOrigem(origem->Path());
    ASSERT_TRUE(janela.ibdOrigem.Connected());
    janela.chkCLientes.setChecked(true);

    janela.btnConverter.click();
    EXPECT_EQ(plataforma.messages,
              (std::vector<TRecordedMessage>{{TMessageKind::Warning, kVazio}}));
    EXPECT_TRUE(plataforma.unhandled.empty());
    // processed stays 0 because the run is what calls ProcessMessages.
    EXPECT_EQ(plataforma.processed, 0);  // no run
    EXPECT_EQ(Travaveis(janela), kHabilitados);
}

TEST_F(TelaPrincipalTest, OpeningAndTheConnectionCheck) {
    destino = std::make_unique<TTempDatabase>();
    AbreDestino(destino->Path());
    ASSERT_EQ(dialogos.size(), 1u);
    EXPECT_EQ(dialogos[0].dono, &janela);
    // The file dialog starts in the program's folder and offers only *.FB files.
    EXPECT_EQ(dialogos[0].pasta, QCoreApplication::applicationDirPath());
    EXPECT_EQ(dialogos[0].filtro, QStringLiteral("*.FB (*.FB)"));
    EXPECT_EQ(Texto(janela.edtCaminhoBDDestino.text()), destino->Path());
    EXPECT_EQ(janela.ibdResulth.DatabaseName(), destino->Path());
    EXPECT_TRUE(janela.ibdResulth.Connected());
    EXPECT_TRUE(janela.ibtTransacaoResulth.InTransaction());
    EXPECT_FALSE(janela.ibdOrigem.Connected());

    // Re-opening and cancelling: disconnected, the old path still shown; the check stops it.
    AbreDestino(std::nullopt);
    EXPECT_FALSE(janela.ibdResulth.Connected());
    EXPECT_FALSE(janela.ibtTransacaoResulth.InTransaction());
    EXPECT_EQ(Texto(janela.edtCaminhoBDDestino.text()), destino->Path());

    // The path is not empty, so the first check passes; the closed connection then gives the
    // connection warning, and no run starts.
    janela.btnConverter.click();
    EXPECT_EQ(plataforma.messages,
              (std::vector<TRecordedMessage>{{TMessageKind::Warning, kSemConexao}}));
    EXPECT_EQ(plataforma.processed, 0);
    EXPECT_EQ(Travaveis(janela), kHabilitados);
}

TEST_F(TelaPrincipalTest, AFileThatIsNoDatabaseReachesTheDefaultErrorDisplay) {
    destino = std::make_unique<TTempDatabase>();
    const std::filesystem::path arquivo = destino->Folder() / "texto.FB";
    // A text file with the .FB ending that the server cannot open as a database.
    std::ofstream(arquivo) << "not a database\n";
    const Text caminho = FromUtf8(arquivo.string());

    // The connect error escapes the handler to the default error display; the path and the
    // connection's database name are set before connecting, so both show the bad file while
    // nothing is connected.
    AbreDestino(caminho);
    ASSERT_EQ(plataforma.unhandled.size(), 1u);
    EXPECT_FALSE(plataforma.unhandled[0].empty());
    EXPECT_TRUE(plataforma.messages.empty());
    EXPECT_EQ(Texto(janela.edtCaminhoBDDestino.text()), caminho);
    EXPECT_EQ(janela.ibdResulth.DatabaseName(), caminho);
    EXPECT_FALSE(janela.ibdResulth.Connected());
    EXPECT_FALSE(janela.ibtTransacaoResulth.InTransaction());

    // Re-opening after the failure is harmless.
    AbreDestino(destino->Path());
    EXPECT_EQ(plataforma.unhandled.size(), 1u);
    EXPECT_TRUE(janela.ibtTransacaoResulth.InTransaction());
}

TEST_F(TelaPrincipalTest, RunsWithTheControlsLocked) {
    origem = std::make_unique<TTempDatabase>();
    destino = std::make_unique<TTempDatabase>();
    {
        // Two origin clients, plus a COMPCLIE row for the first; the connection closes at the end
        // of the block, before the window opens the same file.
        TConnection o(origem->Path());
        ExecStatements(o.db, {u"INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ('1', 'Ana')",
                              u"INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ('2', 'Bia')",
                              u"INSERT INTO COMPCLIE (CODCLIENTE, NOMEPAI) VALUES ('1', 'Pai')"});
    }
    AbreOrigem(origem->Path());
    AbreDestino(destino->Path());
    janela.chkCLientes.setChecked(true);
    // Shown so that a close request has a visible window to act on.
    janela.show();

    struct TDuranteARodada {
        std::vector<bool> travaveis;
        bool origemHabilitada, clientesMarcado, fechou, visivel;
        QString info, barra;
    };
    std::vector<TDuranteARodada> vistos;
    plataforma.aoProcessar = [&] {
        // close() returns false when the close event is ignored, which must happen on every call
        // during a run.
        const bool fechou = janela.close();  // a close request from the title bar
        vistos.push_back({Travaveis(janela), janela.btAbrirDBOrigem.isEnabled(),
                          janela.chkCLientes.isChecked(), fechou, janela.isVisible(),
                          janela.lblInfo.text(), janela.Barra.text()});
    };

    janela.btnConverter.click();
    EXPECT_EQ(plataforma.messages,
              (std::vector<TRecordedMessage>{{TMessageKind::Information, kSucesso}}));
    // One entry per origin row: two clients give two calls to ProcessMessages.
    ASSERT_EQ(vistos.size(), 2u);  // once per origin row
    for (const auto& v : vistos) {
        EXPECT_EQ(v.travaveis, kDesabilitados);
        // Locked too: opening another origin would disconnect the one the run reads.
        EXPECT_FALSE(v.origemHabilitada);
        EXPECT_TRUE(v.clientesMarcado);
        EXPECT_FALSE(v.fechou);
        EXPECT_TRUE(v.visivel);
    }
    // The bar shows the rows done before the current one: at row 1 of 2 it reads 0%, at row 2 it
    // reads (2 - 1) / 2 = 50%.
    EXPECT_EQ(vistos[0].info, QStringLiteral("Convertendo Clientes - Registro 1 de 2"));
    EXPECT_EQ(vistos[0].barra, QStringLiteral("0%"));
    EXPECT_EQ(vistos[1].info, QStringLiteral("Convertendo Clientes - Registro 2 de 2"));
    EXPECT_EQ(vistos[1].barra, QStringLiteral("50%"));
    // The label is sized to its text, so the long caption is not cut at its defined width of 3.
    EXPECT_EQ(janela.lblInfo.width(), janela.lblInfo.sizeHint().width());

    // After the run the controls come back, the ticks stay, the caption and the bar are reset and
    // the destination transaction is no longer in progress.
    EXPECT_EQ(Travaveis(janela), kHabilitados);
    EXPECT_TRUE(janela.btAbrirDBOrigem.isEnabled());
    EXPECT_TRUE(janela.chkCLientes.isChecked());
    EXPECT_EQ(janela.lblInfo.text(), QString());
    EXPECT_EQ(janela.Barra.text(), QStringLiteral("0%"));
    EXPECT_FALSE(janela.ibtTransacaoResulth.InTransaction());
    {
        // A separate connection sees only what the run committed.
        TConnection d(destino->Path());
        EXPECT_EQ(CountRows(d.db, u"CLIENTE"), 2);
    }

    // A second run counts the client codes from 00005000 again: the destination refuses them.
    vistos.clear();
    plataforma.messages.clear();
    janela.btnConverter.click();
    ASSERT_EQ(plataforma.messages.size(), 1u);
    EXPECT_EQ(plataforma.messages[0].kind, TMessageKind::Error);
    // rfind at position 0 checks that the message starts with kErro, whatever reason follows.
    EXPECT_EQ(plataforma.messages[0].text.rfind(kErro, 0), 0u)
        << ToUtf8(plataforma.messages[0].text);
    EXPECT_FALSE(vistos.empty());
    EXPECT_TRUE(plataforma.unhandled.empty());
    EXPECT_EQ(Travaveis(janela), kHabilitados);
    {
        TConnection d(destino->Path());
        EXPECT_EQ(CountRows(d.db, u"CLIENTE"), 2);
    }

    plataforma.aoProcessar = nullptr;
    // With no run under way the close request is accepted.
    EXPECT_TRUE(janela.close());  // no run under way: the window closes
}

TEST_F(TelaPrincipalTest, OnlyTheDestinationOpened) {
    destino = std::make_unique<TTempDatabase>();
    AbreDestino(destino->Path());

    // Nothing ticked: the run has no steps and still reports success.
    janela.btnConverter.click();  // nothing ticked: an empty run
    EXPECT_EQ(plataforma.messages,
              (std::vector<TRecordedMessage>{{TMessageKind::Information, kSucesso}}));

    plataforma.messages.clear();
    janela.chkCLientes.setChecked(true);
    // The origin was never opened, so its connection has no database name; the run's failure is
    // shown as its error message, not through the default error display.
    janela.btnConverter.click();  // the clients step reads the origin, which has no name
    EXPECT_EQ(plataforma.messages,
              (std::vector<TRecordedMessage>{
                  {TMessageKind::Error, kErro + u"Database name is missing"}}));
    EXPECT_EQ(Travaveis(janela), kHabilitados);
}

TEST_F(TelaPrincipalTest, OpeningADestinationWithTriggersSwitchedOffOffersToSwitchThemOn) {
    destino = std::make_unique<TTempDatabase>();
    // Switches two triggers off through a separate connection, before the window opens the file.
    const auto desliga = [&] {
        TConnection d(destino->Path());
        ExecStatements(
            d.db, {u"ALTER TRIGGER PRODUTO_BI0 INACTIVE", u"ALTER TRIGGER MVGERAL_BD0 INACTIVE"});
    };
    // The question names the inactive triggers and is split from its last line by a carriage
    // return.
    const Text pergunta =
        T("As Triggers do banco de dados de destino estão desativadas: PRODUTO_BI0, "
          "MVGERAL_BD0. A próxima conversão concluída com sucesso irá ativá-las novamente.\r"
          "Deseja ativá-las agora?");

    // No: they stay off, and the next successful run switches them on.
    desliga();
    // resposta is still false, so the operator answers no: the triggers stay off, yet the
    // destination is open and its transaction started.
    AbreDestino(destino->Path());
    EXPECT_EQ(plataforma.perguntas, std::vector<Text>{pergunta});
    EXPECT_TRUE(plataforma.messages.empty());
    EXPECT_EQ(InactiveTriggers(janela.ibdResulth).size(), 2u);
    EXPECT_TRUE(janela.ibtTransacaoResulth.InTransaction());
    // Even an empty run switches the triggers on once it succeeds, so the next open asks nothing.
    janela.btnConverter.click();
    EXPECT_EQ(plataforma.messages,
              (std::vector<TRecordedMessage>{{TMessageKind::Information, kSucesso}}));
    plataforma.messages.clear();
    plataforma.perguntas.clear();
    AbreDestino(destino->Path());
    EXPECT_TRUE(plataforma.perguntas.empty());
    EXPECT_TRUE(plataforma.messages.empty());
    EXPECT_EQ(InactiveTriggers(janela.ibdResulth), std::vector<Text>{});

    // Yes: they are switched on at once, and the destination is open as after "Abrir".
    PreparaAbertura(janela.ibtTransacaoResulth, janela.ibdResulth);
    desliga();
    plataforma.resposta = true;
    // With yes, the triggers are switched on during the open and an information message confirms
    // it.
    AbreDestino(destino->Path());
    EXPECT_EQ(plataforma.perguntas, std::vector<Text>{pergunta});
    EXPECT_EQ(plataforma.messages,
              (std::vector<TRecordedMessage>{
                  {TMessageKind::Information,
                   T("As Triggers do banco de dados de destino foram ativadas.")}}));
    EXPECT_EQ(InactiveTriggers(janela.ibdResulth), std::vector<Text>{});
    EXPECT_TRUE(janela.ibtTransacaoResulth.InTransaction());
}

TEST_F(TelaPrincipalTest, AnErrorEscapingTheRunIsShownAfterTheControlsComeBack) {
    destino = std::make_unique<TTempDatabase>();
    AbreDestino(destino->Path());
    // Every message box fails, so the run's own error message escapes it too.
    plataforma.lancaNasMensagens = true;
    std::vector<std::vector<bool>> aoMostrar;
    // Records the lock state at the moment the escaped error is shown; it must already be
    // unlocked.
    plataforma.aoMostrarErro = [&] { aoMostrar.push_back(Travaveis(janela)); };

    janela.btnConverter.click();
    // Only the message box's own failure reaches the default error display, once.
    EXPECT_EQ(plataforma.unhandled, std::vector<Text>{u"falha ao mostrar a mensagem"});
    EXPECT_EQ(aoMostrar, std::vector<std::vector<bool>>{kHabilitados});

    // The window is usable again: the next run goes through.
    plataforma.lancaNasMensagens = false;
    plataforma.messages.clear();
    // The escaped error left no lock or run state behind: this run succeeds.
    janela.btnConverter.click();
    EXPECT_EQ(plataforma.messages,
              (std::vector<TRecordedMessage>{{TMessageKind::Information, kSucesso}}));
}

TEST_F(TelaPrincipalTest, SairRollsTheDestinationBackAndCloses) {
    destino = std::make_unique<TTempDatabase>();
    AbreDestino(destino->Path());
    {
        // An insert through the window's destination connection, inside its open transaction and
        // not committed.
        TIBQuery q;
        q.SetDatabase(&janela.ibdResulth);
        q.SQL().SetText(u"INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ('1', 'Ana')");
        q.ExecSQL();
    }
    janela.show();
    // "Sair" rolls back, so the other connection counts 0 rows; a commit here would leave 1.
    janela.btnSair.click();
    EXPECT_TRUE(plataforma.unhandled.empty());
    EXPECT_FALSE(janela.isVisible());
    EXPECT_FALSE(janela.ibtTransacaoResulth.InTransaction());
    TConnection d(destino->Path());
    EXPECT_EQ(CountRows(d.db, u"CLIENTE"), 0);
}

// ---- The check before a run, the first client code and the record of a run ----

namespace {

// Read as binary, so line ends and the leading bytes are compared exactly as written.
std::string LeArquivo(const std::filesystem::path& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST_F(TelaPrincipalTest, VerificarAndTheFirstClientCodeSitBesideTheDefinedControls) {
    struct Caso {
        QWidget* widget;
        const char* nome;
        QRect lugar;
        QString texto;
    } casos[] = {
        {&janela.btnVerificar, "btnVerificar", {357, 282, 83, 25}, "&Verificar"},
        {&janela.lblPrimeiroCliente, "lblPrimeiroCliente", {6, 288, 94, 13}, "Primeiro &cliente:"},
        {&janela.cbxPrimeiroCliente, "cbxPrimeiroCliente", {102, 284, 90, 21}, "5000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.widget->objectName(), QString::fromLatin1(c.nome));
        EXPECT_EQ(c.widget->parentWidget(), &janela);
        EXPECT_EQ(c.widget->geometry(), c.lugar);
        EXPECT_TRUE(c.widget->isEnabled());
        // No control of the window's definition is covered.
        for (QWidget* outro : janela.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (outro != c.widget && outro != &janela.btnVerificar &&
                outro != &janela.lblPrimeiroCliente && outro != &janela.cbxPrimeiroCliente) {
                EXPECT_FALSE(c.widget->geometry().intersects(outro->geometry()))
                    << outro->objectName().toStdString();
            }
    }
    EXPECT_EQ(janela.btnVerificar.text(), QStringLiteral("&Verificar"));
    EXPECT_EQ(janela.cbxPrimeiroCliente.currentText(), QStringLiteral("5000"));
    // The list holds the default 5000 and livre; being editable, other codes can be typed, which
    // PrimeiroCliente checks.
    EXPECT_EQ(janela.cbxPrimeiroCliente.itemText(1), QStringLiteral("livre"));
    EXPECT_TRUE(janela.cbxPrimeiroCliente.isEditable());

    // Locked during a run like "Converter", back afterwards.
    destino = std::make_unique<TTempDatabase>();
    origem = std::make_unique<TTempDatabase>();
    {
        TConnection o(origem->Path());
        ExecStatements(o.db, {u"INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ('1', 'Ana')"});
    }
    AbreOrigem(origem->Path());
    AbreDestino(destino->Path());
    janela.chkCLientes.setChecked(true);
    std::vector<bool> duranteARodada;
    // Keeps the state seen at the last per-row call of the run.
    plataforma.aoProcessar = [&] {
        duranteARodada = {janela.btnVerificar.isEnabled(), janela.cbxPrimeiroCliente.isEnabled()};
    };
    janela.btnConverter.click();
    EXPECT_EQ(duranteARodada, (std::vector<bool>{false, false}));
    EXPECT_TRUE(janela.btnVerificar.isEnabled());
    EXPECT_TRUE(janela.cbxPrimeiroCliente.isEnabled());
}

TEST_F(TelaPrincipalTest, VerificarShowsTheCheckWithoutWritingAndItCanBeSaved) {
    origem = std::make_unique<TTempDatabase>();
    destino = std::make_unique<TTempDatabase>();
    {
        TConnection o(origem->Path());
        ExecStatements(o.db, {u"INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ('1', 'Ana')",
                              u"INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ('2', 'Bia')"});
        TConnection d(destino->Path());
        // The destination already holds 00005001, the code the second origin client gets when
        // counting from 00005000.
        ExecStatements(d.db, {u"INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ('00005001', 'M')"});
    }
    std::vector<QString> mostrados;
    janela.mostraVerificacao = [&](QWidget* dono, const QString& texto) {
        EXPECT_EQ(dono, &janela);
        mostrados.push_back(texto);
    };

    // Both databases must be open.
    AbreDestino(destino->Path());
    janela.btnVerificar.click();
    EXPECT_EQ(plataforma.messages,
              (std::vector<TRecordedMessage>{
                  {TMessageKind::Warning,
                   T("Não foi possível se conectar ao Banco de Dados da filial (origem)! A "
                     "verificação precisa dos dois bancos de dados abertos.")}}));
    EXPECT_TRUE(mostrados.empty());

    plataforma.messages.clear();
    AbreOrigem(origem->Path());
    janela.chkCLientes.setChecked(true);
    // Checksums taken before the check, to show afterwards that it wrote nothing.
    const std::vector<Text> antes = [&] {
        TConnection d(destino->Path());
        return RetailChecksums(d.db);
    }();
    janela.btnVerificar.click();
    ASSERT_EQ(mostrados.size(), 1u);
    // Origin client 1 gets 00005000 and client 2 gets 00005001, which the destination already has:
    // one clash, and the verdict that the run would fail.
    EXPECT_TRUE(mostrados[0].contains(QStringLiteral(
        "CLIENTE.CODCLIENTE: chaves novas que já existem no destino: 1 (2 → 00005001)")))
        << mostrados[0].toStdString();
    EXPECT_TRUE(mostrados[0].contains(QStringLiteral("Resultado: a conversão falharia.")));

    // A second branch: livre counts after the destination's greatest numeric code.
    janela.cbxPrimeiroCliente.setCurrentText(QStringLiteral("livre"));
    janela.btnVerificar.click();
    ASSERT_EQ(mostrados.size(), 2u);
    EXPECT_TRUE(mostrados[1].contains(QStringLiteral("(clientes a partir do código 00005002)")));
    EXPECT_TRUE(
        mostrados[1].contains(QStringLiteral("Resultado: nenhum problema impediria a conversão.")));
    {
        TConnection d(destino->Path());
        // Same checksums and no trigger left off: the check changed nothing in the destination.
        EXPECT_EQ(RetailChecksums(d.db), antes);
        EXPECT_TRUE(InactiveTriggers(d.db).empty());
    }
    // The check does not end the window's own destination transaction.
    EXPECT_TRUE(janela.ibtTransacaoResulth.InTransaction());  // the window's own is untouched

    // A first client code that is neither a number nor livre: a warning and no check.
    janela.cbxPrimeiroCliente.setCurrentText(QStringLiteral("cinco mil"));
    janela.btnVerificar.click();
    EXPECT_EQ(mostrados.size(), 2u);
    EXPECT_EQ(
        plataforma.messages,
        (std::vector<TRecordedMessage>{
            {TMessageKind::Warning,
             T("O primeiro cliente deve ser um número de 1 a 99999999 ou a palavra livre!")}}));

    // The dialog: read-only text that scrolls, saved as a text file.
    const std::filesystem::path arquivo = origem->Folder() / "verificacao.txt";
    // The dialog is built directly with the second check's text and a save chooser that answers
    // with the test file.
    TDialogoVerificacao dialogo(&janela, mostrados[1],
                                [&](QWidget*, const QString&, const QString& filtro,
                                    const QString&) -> std::optional<QString> {
                                    EXPECT_EQ(filtro, QStringLiteral("Texto (*.txt)"));
                                    return QString::fromStdString(arquivo.string());
                                });
    EXPECT_TRUE(dialogo.txtResultado.isReadOnly());
    EXPECT_EQ(dialogo.txtResultado.toPlainText(), mostrados[1]);
    EXPECT_NE(dialogo.txtResultado.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Saving writes the text with CRLF line ends, as both the heading and the client line show.
    dialogo.btnSalvar.click();
    const std::string salvo = LeArquivo(arquivo);
    EXPECT_TRUE(salvo.starts_with("\xEF\xBB\xBFVerificação da conversão (nada foi gravado)\r\n"))
        << salvo;
    EXPECT_NE(salvo.find("(clientes a partir do código 00005002)\r\n"), std::string::npos);
}

TEST_F(TelaPrincipalTest, AfterASuccessfulRunTheRecordCanBeSaved) {
    origem = std::make_unique<TTempDatabase>();
    destino = std::make_unique<TTempDatabase>();
    {
        TConnection o(origem->Path());
        // One client and one supplier, so the first run writes both.
        ExecStatements(o.db, {u"INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ('1', 'Ana')",
                              u"INSERT INTO FORNECE (CODFORNEC, NOME) VALUES ('000123', 'F')"});
    }
    AbreOrigem(origem->Path());
    AbreDestino(destino->Path());
    janela.chkCLientes.setChecked(true);
    janela.chkFornecedores.setChecked(true);
    const std::filesystem::path arquivo = destino->Folder() / "relatorio.csv";
    int escolhas = 0;
    // Counts how often the save dialog opens and checks the filter and the suggested name it gets.
    janela.escolheArquivoSalvar = [&](QWidget*, const QString&, const QString& filtro,
                                      const QString& nome) -> std::optional<QString> {
        ++escolhas;
        EXPECT_EQ(filtro, QStringLiteral("CSV (*.csv)"));
        EXPECT_EQ(nome, QStringLiteral("relatorio.csv"));
        return QString::fromStdString(arquivo.string());
    };
    const Text pergunta =
        T("Deseja salvar o relatório da conversão (os códigos da filial e os da matriz de cada "
          "cliente, fornecedor e produto gravado)?");

    // Declined: nothing is saved.
    janela.btnConverter.click();
    EXPECT_EQ(plataforma.messages,
              (std::vector<TRecordedMessage>{{TMessageKind::Information, kSucesso}}));
    EXPECT_EQ(plataforma.perguntas, std::vector<Text>{pergunta});
    EXPECT_EQ(escolhas, 0);
    EXPECT_FALSE(std::filesystem::exists(arquivo));

    // Accepted, on a second run with livre: the file holds the keys written.
    plataforma.resposta = true;
    plataforma.perguntas.clear();
    plataforma.messages.clear();
    // Only clients, with livre: the first run left 00005000 in the destination, so origin client 1
    // now gets 00005001, the single line of the record after its header.
    janela.chkFornecedores.setChecked(false);
    janela.cbxPrimeiroCliente.setCurrentText(QStringLiteral("livre"));
    janela.btnConverter.click();
    EXPECT_EQ(plataforma.messages,
              (std::vector<TRecordedMessage>{{TMessageKind::Information, kSucesso}}));
    EXPECT_EQ(plataforma.perguntas, std::vector<Text>{pergunta});
    EXPECT_EQ(escolhas, 1);
    EXPECT_EQ(LeArquivo(arquivo),
              "\xEF\xBB\xBFtabela;codigo_filial;codigo_matriz\r\nCLIENTE;1;00005001\r\n");

    // A failed run offers nothing.
    plataforma.perguntas.clear();
    // Back to 5000: 00005000 already exists, the run fails, and a failed run asks nothing and
    // saves nothing.
    janela.cbxPrimeiroCliente.setCurrentText(QStringLiteral("5000"));
    janela.btnConverter.click();
    EXPECT_TRUE(plataforma.perguntas.empty());
    EXPECT_EQ(escolhas, 1);
}

#ifndef _WIN32
// Both sides on a real Firebird server whose SYSDBA password is not the fixed one, typed
// through the "Servidor..." links: each refused login asks for another, which stays with its
// side; a cancelled dialog leaves the refusal to the default error display.
TEST_F(TelaPrincipalTest, ServerDatabasesWithLoginsAskedForAndKeptPerSide) {
    // Skipped, with the reason, when the shared server cannot be used on this machine.
    TFirebirdServer& servidor = SharedFirebirdServer();
    if (!servidor.Available())
        GTEST_SKIP() << servidor.Problem();
    origem = std::make_unique<TTempDatabase>();
    destino = std::make_unique<TTempDatabase>();
    {
        TConnection o(origem->Path());
        ExecStatements(o.db, {u"INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ('1', 'Ana')"});
    }
    // The server's address for each temporary file, as typed in the server dialog.
    const Text enderecoOrigem = servidor.Address(origem->Path());
    const Text enderecoDestino = servidor.Address(destino->Path());
    const Text senha = servidor.SysdbaPassword();

    struct TPedido {
        Text mensagem, usuario;
    };
    std::vector<TPedido> pedidos;
    std::vector<std::optional<TLogin>> respostas;
    // Answers with the queued logins front first; an empty queue answers as a cancel.
    janela.pedeLogin = [&](QWidget* dono, const Text& mensagem,
                           const Text& usuario) -> std::optional<TLogin> {
        EXPECT_EQ(dono, &janela);
        pedidos.push_back({mensagem, usuario});
        if (respostas.empty())
            return std::nullopt;
        std::optional<TLogin> resposta = respostas.front();
        respostas.erase(respostas.begin());
        return resposta;
    };
    std::vector<QString> atuais;
    Text digitado;
    // Records the path box text the dialog is given and answers with digitado.
    janela.pedeServidor = [&](QWidget*, const QString& atual) -> std::optional<QString> {
        atuais.push_back(atual);
        return QString::fromStdU16String(digitado);
    };
    // The refusal text expected for a user and a side; it ends with the server's own reason.
    const auto recusado = [](const char* usuario, const char* lado) {
        return T(std::string("O servidor recusou o acesso do usuário ") + usuario +
                 " ao banco de dados " + lado +
                 "! Motivo: Your user name and password are not defined. Ask your database "
                 "administrator to set up a Firebird login");
    };

    // The destination: a wrong password, then the right one.
    digitado = enderecoDestino;
    // A wrong password, then the right one: two refusals, so two questions, each with the refusal
    // and SYSDBA as the user tried.
    respostas = {TLogin{u"SYSDBA", u"errada", u""}, TLogin{u"SYSDBA", senha, u""}};
    // Emitting linkActivated stands for a click on the link.
    emit janela.lblServidorDestino.linkActivated(QStringLiteral("servidor"));
    ASSERT_EQ(pedidos.size(), 2u);
    for (const TPedido& p : pedidos) {
        EXPECT_EQ(p.mensagem, recusado("SYSDBA", "da matriz (destino)"));
        EXPECT_EQ(p.usuario, u"SYSDBA");
    }
    // The destination path box was empty, so the dialog was given an empty text once.
    EXPECT_EQ(atuais, std::vector<QString>{QString()});
    EXPECT_EQ(Texto(janela.edtCaminhoBDDestino.text()), enderecoDestino);
    EXPECT_EQ(janela.ibdResulth.DatabaseName(), enderecoDestino);
    EXPECT_TRUE(janela.ibtTransacaoResulth.InTransaction());
    EXPECT_TRUE(plataforma.unhandled.empty());

    // Opened again, the kept login goes through without a question.
    pedidos.clear();
    // The accepted login stays with the destination: no question, and the dialog now starts from
    // the server address.
    emit janela.lblServidorDestino.linkActivated(QStringLiteral("servidor"));
    EXPECT_TRUE(pedidos.empty());
    EXPECT_EQ(atuais.back(), QString::fromStdU16String(enderecoDestino));
    EXPECT_TRUE(janela.ibtTransacaoResulth.InTransaction());

    // The origin has a login of its own: cancelling the question leaves the refusal shown.
    digitado = enderecoOrigem;
    // The origin does not use the destination's login: the fixed login is refused, the empty queue
    // cancels, and the refusal reaches the default error display with the address kept in the path
    // box.
    emit janela.lblServidorOrigem.linkActivated(QStringLiteral("servidor"));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].mensagem, recusado("SYSDBA", "da filial (origem)"));
    EXPECT_EQ(plataforma.unhandled, std::vector<Text>{recusado("SYSDBA", "da filial (origem)")});
    EXPECT_FALSE(janela.ibdOrigem.Connected());
    EXPECT_EQ(Texto(janela.edtCaminhoBDOrigem.text()), enderecoOrigem);

    // "Abrir" asks in the same way: the file dialog's answer is the server's database.
    pedidos.clear();
    plataforma.unhandled.clear();
    respostas = {TLogin{u"SYSDBA", senha, u""}};
    // The file dialog answers with the server address: the refusal asks once, and the queued login
    // is accepted.
    AbreOrigem(enderecoOrigem);
    EXPECT_EQ(pedidos.size(), 1u);
    EXPECT_TRUE(janela.ibtTransacaoOrigem.InTransaction());

    // A run through the server, with the links locked meanwhile.
    janela.chkCLientes.setChecked(true);
    std::vector<bool> linksDuranteARodada;
    // Keeps the links' enabled state as seen during the run.
    plataforma.aoProcessar = [&] {
        linksDuranteARodada = {janela.lblServidorOrigem.isEnabled(),
                               janela.lblServidorDestino.isEnabled()};
    };
    janela.btnConverter.click();
    EXPECT_EQ(plataforma.messages,
              (std::vector<TRecordedMessage>{{TMessageKind::Information, kSucesso}}));
    EXPECT_EQ(linksDuranteARodada, (std::vector<bool>{false, false}));
    EXPECT_TRUE(janela.lblServidorOrigem.isEnabled() && janela.lblServidorDestino.isEnabled());
    // Counted through the window's own destination connection: the one origin client arrived.
    EXPECT_EQ(CountRows(janela.ibdResulth, u"CLIENTE"), 1);
    EXPECT_TRUE(plataforma.unhandled.empty());
}
#endif

TEST_F(TelaPrincipalTest, TheServerLinksSitAboveThePathBoxesAndTakeNoFocus) {
    for (QLabel* link : {&janela.lblServidorOrigem, &janela.lblServidorDestino}) {
        EXPECT_EQ(link->parentWidget(), &janela);
        EXPECT_FALSE(link->focusPolicy() & Qt::TabFocus);
        EXPECT_TRUE(link->text().contains(QStringLiteral("Servidor...")));
        EXPECT_TRUE(link->isEnabled());
    }
    // Each link sits just above its path box: the origin link spans y 78 to 93, its box starts at
    // y 95; the destination link spans y 123 to 138, its box starts at y 141.
    EXPECT_EQ(janela.lblServidorOrigem.geometry(), QRect(421, 78, 100, 15));
    EXPECT_EQ(janela.lblServidorDestino.geometry(), QRect(421, 123, 100, 15));
    // Nothing they overlap.
    for (QLabel* link : {&janela.lblServidorOrigem, &janela.lblServidorDestino})
        for (QWidget* w : janela.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Only controls visible within the window are compared.
            if (w != link && w->isVisibleTo(&janela)) {
                EXPECT_FALSE(link->geometry().intersects(w->geometry()))
                    << w->objectName().toStdString();
            }
        }

    // Cancelling the server dialog is cancelling "Abrir": disconnected, the path kept.
    destino = std::make_unique<TTempDatabase>();
    AbreDestino(destino->Path());
    // An empty answer stands for a cancelled server dialog.
    janela.pedeServidor = [](QWidget*, const QString&) { return std::optional<QString>(); };
    // As with a cancelled file dialog: rolled back, disconnected, the old path kept.
    emit janela.lblServidorDestino.linkActivated(QStringLiteral("servidor"));
    EXPECT_FALSE(janela.ibdResulth.Connected());
    EXPECT_EQ(Texto(janela.edtCaminhoBDDestino.text()), destino->Path());
}
