/*
 * Runs the check before a run through one TVerificador that fills one TResultadoVerificacao, then
 * turns that result into the operator's text. Verifica runs the general checks first and then each
 * selected step in the table's order. The correction steps are told whether the copy steps they
 * depend on are also selected, because rows those steps insert count as already present in the
 * destination.
 */
#include "Verificacao.h"

#include "Verificador.h"
#include "classConversao.h"

namespace {

// An empty list adds nothing, not even its title. An item with quantidade 7 and three examples
// reads "  - texto: 7 (os primeiros: a, b, c)"; when the count does not exceed the examples, the
// parentheses carry no "os primeiros".
void Secao(Text& texto, const Text& titulo, const std::vector<TItemVerificacao>& itens) {
    if (itens.empty())
        return;
    texto += u"\n" + titulo + u" (" + IntToText(int64_t(itens.size())) + u"):\n";
    for (const TItemVerificacao& item : itens) {
        texto += u"  - " + item.texto;
        if (item.quantidade)
            texto += u": " + IntToText(item.quantidade);
        if (!item.exemplos.empty()) {
            texto += item.quantidade > int64_t(item.exemplos.size()) ? T(" (os primeiros: ")
                                                                     : Text(u" (");
            for (size_t i = 0; i < item.exemplos.size(); ++i)
                texto += (i ? u", " : u"") + item.exemplos[i];
            texto += u")";
        }
        texto += u"\n";
    }
}

}  // namespace

// The same table can appear more than once in gravacoes, so every entry for it is summed.
int64_t TResultadoVerificacao::Gravacoes(const Text& tabela) const {
    int64_t n = 0;
    for (const auto& [t, linhas] : gravacoes)
        if (t == tabela)
            n += linhas;
    return n;
}

Text TResultadoVerificacao::Texto() const {
    Text texto = T("Verificação da conversão (nada foi gravado)\n");
    if (!gravacoes.empty()) {
        texto += T("\nA conversão gravaria no destino:\n");
        for (const auto& [tabela, linhas] : gravacoes)
            texto += u"  " + tabela + Text(tabela.size() < 16 ? 16 - tabela.size() : 1, u' ') +
                     IntToText(linhas) + u"\n";
        // 0 means the clients step was not checked, so no line is written.
        if (primeiroCliente)
            texto += T("  (clientes a partir do código ") +
                     TConversao::StrZero(IntToText(primeiroCliente), 8) + u")\n";
    }
    if (!atualizacoes.empty()) {
        texto += T("\nAs correções atualizariam:\n");
        for (const auto& [oque, linhas] : atualizacoes)
            texto += u"  " + oque + u": " + IntToText(linhas) + u"\n";
    }
    Secao(texto, T("Linhas da origem que as regras deixam de fora"), ignorados);
    Secao(texto, T("Problemas que fariam a conversão falhar"), problemas);
    Secao(texto, T("Avisos: a conversão seria concluída, mas mudaria a forma dos dados"), avisos);
    // Only problemas decide the verdict; ignored rows and warnings leave it as a success.
    texto += problemas.empty() ? T("\nResultado: nenhum problema impediria a conversão.\n")
                               : T("\nResultado: a conversão falharia. Corrija os problemas "
                                   "acima antes de converter.\n");
    return texto;
}

TResultadoVerificacao Verifica(TIBDatabase& origem, TIBDatabase& destino,
                               const TOpcoesVerificacao& opcoes) {
    TResultadoVerificacao r;
    TVerificador v(origem, destino, r);
    v.Gerais(origem, destino);
    const TOpcoesConversao& p = opcoes.passos;
    // Bits by place in Passos(): 0 clients, 1 suppliers, 2 products, 3 stock, 4 NCM, 5 principal
    // supplier.
    if (p[0])
        v.Clientes(opcoes.primeiroCliente);
    if (p[1])
        v.Fornecedores();
    if (p[2])
        v.Produtos();
    if (p[3])
        v.Estoque(p[2]);
    if (p[4])
        v.ClasFisc(p[2]);
    if (p[5])
        v.FornecedorPrincipal(p[1], p[2]);
    return r;
}
