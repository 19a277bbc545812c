// gerar_icones: the desktop's icon sizes made from the window's own picture.
//
//   gerar_icones ORIGEM.png PASTA TAMANHO...
//
// Writes PASTA/NxN/unificadorquorvane.png for each size N. A size that is a whole multiple of
// the picture's repeats its pixels (the small picture stays sharp); any other is resampled
// smoothly. Exit status 1, with the reason on standard error, when the picture cannot be read
// or a file cannot be written.
#include <QDir>
#include <QImage>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "uso: gerar_icones ORIGEM.png PASTA TAMANHO...\n");
        return 2;
    }
    const QImage original(QString::fromLocal8Bit(argv[1]));
    if (original.isNull()) {
        std::fprintf(stderr, "gerar_icones: não foi possível ler %s\n", argv[1]);
        return 1;
    }
    const QDir pasta(QString::fromLocal8Bit(argv[2]));
    for (int i = 3; i < argc; ++i) {
        const int tamanho = std::stoi(argv[i]);
        const bool multiplo = tamanho % original.width() == 0 && tamanho % original.height() == 0;
        const QImage icone =
            original.scaled(tamanho, tamanho, Qt::KeepAspectRatio,
                            multiplo ? Qt::FastTransformation : Qt::SmoothTransformation);
        const QString sub = QStringLiteral("%1x%1").arg(tamanho);
        const QString arquivo = pasta.filePath(sub + QStringLiteral("/unificadorquorvane.png"));
        if (!pasta.mkpath(sub) || !icone.save(arquivo, "PNG")) {
            std::fprintf(stderr, "gerar_icones: não foi possível escrever %s\n",
                         arquivo.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
