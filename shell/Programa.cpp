/*
 * Runs the whole window program. The signal watch comes first, then the application, the Qt
 * platform and the main window. An optional hook is queued to run once the event loop starts.
 */
#include "Programa.h"

#include <QApplication>
#include <QTimer>

#include "Estilo.h"
#include "QtPlatform.h"
#include "Sinais.h"
#include "TelaPrincipal.h"

int ExecutaPrograma(int argc, char** argv, const std::function<void(TFPrincipal&)>& aoMostrar) {
    TVigiaSinais vigia;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("UnificadorQuorvane"));
    TQtPlatform plataforma;

    TFPrincipal FPrincipal;
    AplicaEstilo(app);  // on failure the program goes on with the default look
    FPrincipal.show();
    if (aoMostrar)
        QTimer::singleShot(0, &FPrincipal, [&] { aoMostrar(FPrincipal); });
    return app.exec();
}
