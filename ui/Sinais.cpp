/*
 * Builds the line the signal watcher writes on standard error: the signal's name, then a wording
 * chosen by the effect its request met.
 */
#include "Sinais.h"

Text AvisoDeSinal(const Text& nome, TEfeitoPedido efeito) {
    const Text recebido = T("Sinal ") + nome + T(" recebido: ");
    switch (efeito) {
    case TEfeitoPedido::SemExecucao:
        return Text();
    case TEfeitoPedido::Interrompe:
        return recebido + T("interrompendo a conversão; o que ela gravou será desfeito e as "
                            "Triggers serão ativadas novamente.");
    case TEfeitoPedido::Conclui:
        return recebido + T("a conversão já está na gravação final e será concluída.");
    case TEfeitoPedido::Aguarde:
        return recebido + T("aguarde, a conversão está sendo desfeita e as Triggers ativadas "
                            "novamente; isso não é interrompido.");
    }
    // Reached only for a value outside the four enumerators, such as one made by a cast; it gets
    // empty text, as SemExecucao does.
    return Text();
}
