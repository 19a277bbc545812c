/*
 * Fills the step table with six entries, each pairing the names shown to the operator with a small
 * function that builds the right controller and makes its one call with the run's arguments.
 * Passos() hands the table out as a fixed-size view. A step's place in that view is also its bit
 * in TOpcoesConversao and its index in Verifica, so the order of the entries is part of the
 * contract.
 */
#include "Passos.h"

#include <iterator>

#include "ClientesController.h"
#include "FornecedoresController.h"
#include "PrimeiroCliente.h"
#include "ProdutosController.h"

namespace {

// With livre the first code is read from the destination at this point, through
// PrimeiroClienteLivre with no transaction given, so in the connection's default transaction. For
// example, a greatest numeric code of 00012000 gives 12001; otherwise the operator's number is
// used unchanged.
void PConverteClientes(const TArgumentosPasso& a) {
    const int64_t primeiro =
        a.primeiroCliente.livre ? PrimeiroClienteLivre(a.BDResulth) : a.primeiroCliente.codigo;
    TClientesController().PreencheDadosClientes(a.BDOrigem, a.BDResulth, a.Barra, a.lblInfo,
                                                primeiro, a.registro);
}

void PConverteFornecedores(const TArgumentosPasso& a) {
    TFornecedoresController().PreencheDadosFornecedores(a.BDOrigem, a.BDResulth, a.Barra, a.lblInfo,
                                                        a.registro);
}

// Unlike the clients and suppliers steps, the product steps also receive the run's transaction.
void PConverteProdutos(const TArgumentosPasso& a) {
    TProdutosController().PreencheDadosProdutos(a.BDOrigem, a.BDResulth, a.Transacao, a.Barra,
                                                a.lblInfo, u"PRODUTO", a.registro);
}

void PAtualizaEstoque(const TArgumentosPasso& a) {
    TProdutosController().PAtualizaDadosMovimentações(a.BDOrigem, a.BDResulth, a.Transacao, a.Barra,
                                                      a.lblInfo, u"COMPPROD");
}

void PAtualizaClasFisc(const TArgumentosPasso& a) {
    TProdutosController().PAtualizaClasfisc(a.BDOrigem, a.BDResulth, a.Transacao, a.Barra,
                                            a.lblInfo, u"CLASFISC");
}

void PAtualizaFornece(const TArgumentosPasso& a) {
    TProdutosController().PAtualizaDadosFornece(a.BDOrigem, a.BDResulth, a.Transacao, a.Barra,
                                                a.lblInfo);
}

// Inserting or moving an entry shifts every later bit, and Verifica tests the bits by fixed index
// (p[2] for products, for example).
constexpr TPasso kPassos[] = {
    {u"CLIENTES", u"Clientes", "--clientes",
     "copia os clientes (CLIENTE) e seus complementos (COMPCLIE)", kPrefixoClientes,
     PConverteClientes},
    {u"FORNECEDORES", u"Fornecedores", "--fornecedores", "copia os fornecedores (FORNECE)",
     kPrefixoFornecedores, PConverteFornecedores},
    {u"PRODUTOS", u"Produtos", "--produtos",
     "copia os produtos (PRODUTO, COMPPROD, PRODUTODETALHE)", kPrefixoProdutos, PConverteProdutos},
    {u"ATUALIZAESTOQUE", u"Corrigir Estoque", "--corrigir-estoque",
     "corrige os estoques dos produtos", kPrefixoEstoque, PAtualizaEstoque},
    {u"ATUALIZACLASFISC", u"Corrigir NCM", "--corrigir-ncm",
     "corrige a classificação fiscal (NCM) dos produtos", kPrefixoClasFisc, PAtualizaClasFisc},
    {u"ATUALIZAFORNEC", u"Corrigir Fornecedores", "--corrigir-fornecedores",
     "corrige o fornecedor principal dos produtos", kPrefixoFornecedoresProdutos, PAtualizaFornece},
};
// Adding an entry without raising kQuantidadePassos, or the reverse, fails to compile instead of
// leaving a step without a bit.
static_assert(std::size(kPassos) == kQuantidadePassos);

}  // namespace

std::span<const TPasso, kQuantidadePassos> Passos() {
    return kPassos;
}
