// The window program operated as a technician does, for the end-to-end tests: once the window
// is shown it opens the origin and the destination given on the command line, ticks every step
// and presses "Converter"; every caption the progress label takes is written to standard
// output, one per line, so that a test can tell where the run is.
//
//   janela_operada ORIGEM DESTINO
#include <QTimer>
#include <cstdio>
#include <optional>

#include "Programa.h"
#include "TelaPrincipal.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("uso: janela_operada ORIGEM DESTINO\n", stderr);
        return 2;
    }
    const QString origem = QString::fromLocal8Bit(argv[1]);
    const QString destino = QString::fromLocal8Bit(argv[2]);
    std::optional<QTimer> relata;
    return ExecutaPrograma(1, argv, [&](TFPrincipal& janela) {
        janela.escolheArquivo = [&](QWidget*, const QString&, const QString&) { return origem; };
        janela.btAbrirDBOrigem.click();
        janela.escolheArquivo = [&](QWidget*, const QString&, const QString&) { return destino; };
        janela.btnAbrir.click();
        for (QCheckBox* caixa :
             {&janela.chkCLientes, &janela.chkFornecedores, &janela.chkProdutos,
              &janela.chkAtualizaEstoque, &janela.chkAtualizaClasFisc, &janela.chkAtualizaFornec})
            caixa->setChecked(true);
        // The run processes pending messages per row, so this timer reports while it runs.
        relata.emplace();
        QObject::connect(&janela, &QObject::destroyed, [&] { relata->stop(); });
        QObject::connect(&*relata, &QTimer::timeout, &janela,
                         [&janela, ultima = QString()]() mutable {
                             if (janela.lblInfo.text() != ultima) {
                                 ultima = janela.lblInfo.text();
                                 std::printf("%s\n", ultima.toUtf8().constData());
                                 std::fflush(stdout);
                             }
                         });
        relata->start(20);
        janela.btnConverter.click();
    });
}
