// The check of each step of the run, in the order of the run's steps.
#include <algorithm>

#include "PrimeiroCliente.h"
#include "Recodificacao.h"
#include "Verificador.h"
#include "classConversao.h"

void TVerificador::Clientes(const TPrimeiroCliente& primeiro) {
    TIBQuery* q = Origem(u"CLIENTE");
    TIBQuery* qc = Origem(u"COMPCLIE");
    if (!q || !qc)
        return;
    if (FaltaCampo(*q, u"CLIENTE", {u"CODCLIENTE"}) ||
        FaltaCampo(*qc, u"COMPCLIE", {u"CODCLIENTE"}))
        return;
    int64_t codigo = primeiro.codigo;
    // When the destination has no CLIENTE.CODCLIENTE, 5000 is used instead of querying the missing
    // column. Otherwise the codes are read in the check's own destination transaction, not in the
    // connection's default one.
    if (primeiro.livre)
        codigo = ed_.Coluna(u"CLIENTE", u"CODCLIENTE")
                     ? PrimeiroClienteLivre(ld_.banco, &ld_.transacao)
                     : kPrimeiroClientePadrao;
    r_.primeiroCliente = codigo;
    const auto complementos = qc->KeyIndex(u"CODCLIENTE");
    const TField origem = q->FieldByName(u"CODCLIENTE");
    TLinhas clientes, comps;
    std::vector<std::pair<Text, Text>> chaves;
    q->First();
    // Origin clients take consecutive codes in reading order: starting at 5000, the third client
    // gets 5002, which is then formatted to eight characters.
    for (size_t i = 0; !q->Eof(); q->Next(), ++i, ++codigo) {
        const Text novo = TConversao::StrZero(IntToText(codigo), 8);
        const Text antigo = origem.AsString();
        clientes.emplace_back(i, novo);
        chaves.emplace_back(antigo, novo);
        // Only complements matched by a client's origin code are kept; the rest are counted as
        // ignored below.
        if (const auto c = complementos.Find(origem))
            comps.emplace_back(*c, novo);
    }
    Colisoes(u"CLIENTE", u"CODCLIENTE", chaves);
    Copia(*qc, u"COMPCLIE", u"CODCLIENTE", comps);
    Copia(*q, u"CLIENTE", u"CODCLIENTE", clientes);
    // Example: 120 COMPCLIE rows of which 100 are matched to a client gives 20 ignored.
    Ignorados(T("COMPCLIE: complementos sem cliente na origem (ou repetidos) não são gravados"),
              int64_t(qc->RecordCount() - comps.size()));
}

void TVerificador::Fornecedores() {
    TIBQuery* q = Origem(u"FORNECE");
    if (!q || FaltaCampo(*q, u"FORNECE", {u"CODFORNEC"}))
        return;
    const TField codigo = q->FieldByName(u"CODFORNEC");
    TLinhas linhas;
    std::vector<std::pair<Text, Text>> chaves;
    q->First();
    for (size_t i = 0; !q->Eof(); q->Next(), ++i) {
        // A NULL code is reported with its 1-based row number and left out of both lists, so that
        // row is neither copied nor checked for collisions.
        if (codigo.IsNull()) {
            problemas_.Conta(T("FORNECE.CODFORNEC: fornecedores da origem sem código (NULL)"),
                             T("linha ") + IntToText(int64_t(i + 1)));
            continue;
        }
        // The new key is made from the variant's text, while the collision pair keeps AsString as
        // the origin key.
        const Text novo = RecodificaFornecedor(codigo.AsVariant().ToText());
        linhas.emplace_back(i, novo);
        chaves.emplace_back(codigo.AsString(), novo);
    }
    Colisoes(u"FORNECE", u"CODFORNEC", chaves);
    Copia(*q, u"FORNECE", u"CODFORNEC", linhas);
}

void TVerificador::Produtos() {
    TIBQuery* q = Origem(u"PRODUTO", true);
    TIBQuery* qc = Origem(u"COMPPROD", true);
    TIBQuery* qd = Origem(u"PRODUTODETALHE", true);
    if (!q || !qc || !qd)
        return;
    if (FaltaCampo(*q, u"PRODUTO", {u"CODPROD"}) ||
        FaltaCampo(*qc, u"COMPPROD", {u"CODPROD", u"ESTOQUE", u"PRECOCUSTO", u"PRECOMEDIO"}) ||
        FaltaCampo(*qd, u"PRODUTODETALHE", {u"CODPROD"}))
        return;
    const auto complementos = qc->KeyIndex(u"CODPROD");
    const auto detalhes = qd->KeyIndex(u"CODPROD");
    const TField codigo = q->FieldByName(u"CODPROD");
    TLinhas produtos, comps, det;
    std::vector<std::pair<Text, Text>> chaves;
    int64_t semComplemento = 0;
    q->First();
    // The recoded keys are also kept without trailing blanks in produtosNovos_ and
    // complementosNovos_, for the later correction checks when products are copied in the same
    // run.
    for (size_t i = 0; !q->Eof(); q->Next(), ++i) {
        const Text C = codigo.AsString();
        const Text N = RecodificaProduto(C);
        produtos.emplace_back(i, N);
        chaves.emplace_back(C, N);
        produtosNovos_.push_back(SemBrancosFinais(N));
        if (const auto c = complementos.Find(codigo)) {
            comps.emplace_back(*c, N);
            complementosNovos_.push_back(SemBrancosFinais(N));
        } else {
            // Such a product is written without complement and without an opening movement, so it
            // adds nothing to MVGERAL.
            ++semComplemento;
        }
        if (const auto d = detalhes.Find(codigo))
            det.emplace_back(*d, N);
    }
    Colisoes(u"PRODUTO", u"CODPROD", chaves);
    // The opening movement: its fixed columns, the product's new key in CODPROD.
    const std::set<Text> movimento = {u"CODEMPRESA", u"TIPOAGENTE", u"CODIGOAGENTE", u"DOCUMENTO",
                                      u"CODPROD",    u"CODGRADE",   u"DT_MOVIMENTO", u"TIPOMOV",
                                      u"QUANTIDADE", u"PRECOCUSTO", u"PRECOMEDIO"};
    // One opening movement is written per complement, so MVGERAL needs these columns for
    // comps.size() rows.
    ExigeTabelaDestino(u"MVGERAL", movimento, int64_t(comps.size()));
    if (ed_.TemTabela(u"MVGERAL"))
        ObrigatoriasNaoPreenchidas(u"MVGERAL", movimento, int64_t(comps.size()));
    // Only the new key's length is tested against MVGERAL.CODPROD here, and each key that is too
    // long is counted with its value.
    if (const TColuna* c = ed_.Coluna(u"MVGERAL", u"CODPROD"))
        for (const auto& [linha, N] : comps)
            if (AnalisaValor(TValue::FromText(N), *c) == TVeredito::Longo)
                problemas_.Conta(
                    T("MVGERAL.CODPROD: textos mais longos que a coluna do destino (") +
                        TipoNome(*c) + u")",
                    N);
    // The MVGERAL count equals the number of complements, and it is recorded even when that number
    // is 0.
    r_.gravacoes.emplace_back(u"MVGERAL", int64_t(comps.size()));
    Copia(*qc, u"COMPPROD", u"CODPROD", comps);
    Copia(*qd, u"PRODUTODETALHE", u"CODPROD", det);
    Copia(*q, u"PRODUTO", u"CODPROD", produtos);
    Ignorados(T("PRODUTO: produtos sem complemento (COMPPROD) são gravados sem complemento e "
                "sem movimento de estoque inicial"),
              semComplemento);
    Ignorados(T("COMPPROD: complementos sem produto na origem (ou repetidos) não são gravados"),
              int64_t(qc->RecordCount() - comps.size()));
    Ignorados(T("PRODUTODETALHE: detalhes sem produto na origem (ou repetidos) não são gravados"),
              int64_t(qd->RecordCount() - det.size()));
}

void TVerificador::Estoque(bool comProdutos) {
    // The rows to update are the origin complements whose recoded key is already in the
    // destination's COMPPROD, or that the products step writes when comProdutos is set.
    TIBQuery* q = Origem(u"COMPPROD", true);
    if (!q || FaltaCampo(*q, u"COMPPROD", {u"CODPROD", u"ESTOQUE", u"PRECOCUSTO", u"PRECOMEDIO"}))
        return;
    NomesSimples(*q, u"COMPPROD");
    const int64_t total = int64_t(q->RecordCount());
    ExigeTabelaDestino(u"MVGERAL",
                       {u"QUANTIDADE", u"ESTOQANT", u"SEQUENCIA", u"PRECOMEDIO", u"PRECOCUSTO",
                        u"CODPROD", u"TIPOMOV"},
                       total);
    const auto destinos = Mapeia(*q, u"COMPPROD", false, total);
    std::unordered_set<Text> existentes = ChavesDestino(u"COMPPROD", u"CODPROD");
    if (comProdutos)
        existentes.insert(complementosNovos_.begin(), complementosNovos_.end());
    const TField codigo = q->FieldByName(u"CODPROD");
    TLinhas linhas;
    q->First();
    for (size_t i = 0; !q->Eof(); q->Next(), ++i) {
        if (codigo.IsNull()) {
            problemas_.Conta(T("COMPPROD.CODPROD: complementos da origem sem código (NULL)"),
                             T("linha ") + IntToText(int64_t(i + 1)));
            continue;
        }
        const Text N = RecodificaProduto(codigo.AsString());
        // Both sides are compared without trailing blanks, so "ABC  " matches "ABC".
        if (existentes.count(SemBrancosFinais(N)))
            linhas.emplace_back(i, N);
    }
    // The values are checked with CODPROD given as the new key and ESTOQUE as 0; the callback
    // gives nothing for any other column.
    Valores(*q, u"COMPPROD", destinos, linhas, [](const Text& campo, const Text& N) {
        return campo == u"CODPROD"   ? std::optional(TValue::FromText(N))
               : campo == u"ESTOQUE" ? std::optional(TValue::Integer(0))
                                     : std::nullopt;
    });
    r_.atualizacoes.emplace_back(T("COMPPROD e MVGERAL: complementos e movimentos iniciais de "
                                   "produtos com o estoque corrigido"),
                                 int64_t(linhas.size()));
}

void TVerificador::ClasFisc(bool comProdutos) {
    TIBQuery* q = Origem(u"PRODUTO", true);
    TIBQuery* qc = Origem(u"CLASFISC");
    if (!q || !qc || FaltaCampo(*q, u"PRODUTO", {u"CODPROD", u"CODCLASFIS"}) ||
        FaltaCampo(*qc, u"CLASFISC", {u"CODCLASFIS", u"CODIGONCM"}))
        return;
    std::unordered_map<Text, Text> ncmOrigem;
    // When a classification code appears twice in the origin, its first row's NCM is kept.
    for (qc->First(); !qc->Eof(); qc->Next())
        ncmOrigem.try_emplace(SemBrancosFinais(qc->FieldByName(u"CODCLASFIS").AsString()),
                              qc->FieldByName(u"CODIGONCM").AsString());
    std::unordered_set<Text> ncmDestino = ChavesDestino(u"CLASFISC", u"CODIGONCM");
    Text maior;
    // The greatest destination code is taken by text comparison.
    for (const Text& c : ChavesDestino(u"CLASFISC", u"CODCLASFIS"))
        maior = std::max(maior, c);
    const auto& produtos = ProdutosDestino(comProdutos);
    const TField codigo = q->FieldByName(u"CODPROD");
    const TField clasfis = q->FieldByName(u"CODCLASFIS");
    int64_t criadas = 0, corrigidos = 0;
    bool esgotado = false;
    for (q->First(); !q->Eof(); q->Next()) {
        if (codigo.IsNull()) {
            problemas_.Conta(T("PRODUTO.CODPROD: produtos da origem sem código (NULL)"), Text());
            continue;
        }
        // Every origin product whose new key is in the destination, or will be written by this
        // run, counts as corrected, whatever its classification.
        if (produtos.count(SemBrancosFinais(RecodificaProduto(codigo.AsString()))))
            ++corrigidos;
        if (Trim(clasfis.AsString()).empty())
            continue;
        auto m = ncmOrigem.find(SemBrancosFinais(clasfis.AsString()));
        // Nothing is created when the classification is unknown in the origin, its NCM is blank,
        // or that NCM is already in the destination.
        if (m == ncmOrigem.end() || Trim(m->second).empty() ||
            ncmDestino.count(SemBrancosFinais(m->second)))
            continue;
        // A classification the run creates, with the next code.
        ++criadas;
        // The NCM is recorded as created, so a later product with the same NCM is not counted a
        // second time.
        ncmDestino.insert(SemBrancosFinais(Copy(Trim(m->second), 1, 8)));
        // After the codes run out, creations are still counted but no further problem is added, so
        // the problem appears only once.
        if (esgotado)
            continue;
        // An empty destination starts at 0001. Otherwise, for example, "0041" gives 42, which
        // becomes the new greatest for the next creation.
        Text proximo = u"0001";
        if (!maior.empty()) {
            const Text t = Trim(maior);
            if (t.empty() || t.find_first_not_of(u"0123456789") != Text::npos || t.size() > 18) {
                problemas_.Uma(T("CLASFISC.CODCLASFIS: o maior código do destino, ") + maior +
                               T(", não é um número; a conversão não consegue criar a "
                                 "classificação seguinte."));
                esgotado = true;
                continue;
            }
            const int64_t n = std::stoll(ToUtf8(t)) + 1;
            // Codes have four digits: a greatest of "9999" gives 10000 and stops the numbering.
            if (n > 9999) {
                problemas_.Uma(T("CLASFISC.CODCLASFIS: o destino não tem mais códigos livres "
                                 "(o próximo seria ") +
                               IntToText(n) + T(", e os códigos têm quatro dígitos)."));
                esgotado = true;
                continue;
            }
            proximo = TConversao::StrZero(IntToText(n), 4);
        }
        maior = std::max(maior, proximo);
    }
    // The CLASFISC columns are required only when at least one classification would be created.
    if (criadas)
        ExigeTabelaDestino(u"CLASFISC", {u"CODCLASFIS", u"CODIGONCM", u"CODNBM", u"CODNATRECEITA"},
                           criadas);
    r_.gravacoes.emplace_back(u"CLASFISC", criadas);
    r_.atualizacoes.emplace_back(T("PRODUTO: produtos com a classificação fiscal corrigida"),
                                 corrigidos);
}

void TVerificador::FornecedorPrincipal(bool comFornecedores, bool comProdutos) {
    TIBQuery* q = Origem(u"PRODUTO", true);
    TIBQuery* qf = Origem(u"FORNECE");
    if (!q || !qf || FaltaCampo(*q, u"PRODUTO", {u"CODPROD", u"PRINCIPALFORNEC"}) ||
        FaltaCampo(*qf, u"FORNECE", {u"CODFORNEC", u"NOME", u"CGCCPF"}))
        return;
    // A supplier by name and tax number, as the destination compares them.
    auto identidade = [](const Text& nome, const Text& cgc) {
        // The separator keeps ("AB", "C") and ("A", "BC") apart.
        return SemBrancosFinais(nome) + u'\x01' + SemBrancosFinais(cgc);
    };
    std::unordered_map<Text, Text> origem;  // code → identity (NULL read as empty)
    std::unordered_set<Text> destino;
    const TField fCodigo = qf->FieldByName(u"CODFORNEC");
    const TField fNome = qf->FieldByName(u"NOME");
    const TField fCgc = qf->FieldByName(u"CGCCPF");
    for (qf->First(); !qf->Eof(); qf->Next()) {
        // The first row per supplier code wins; NULLs are read as empty here.
        origem.try_emplace(SemBrancosFinais(fCodigo.AsString()),
                           identidade(fNome.AsString(), fCgc.AsString()));
        // A copied supplier keeps its NULLs, which match nothing.
        if (comFornecedores && !fNome.IsNull() && !fCgc.IsNull())
            destino.insert(identidade(fNome.AsString(), fCgc.AsString()));
    }
    // The destination's suppliers are read only when both columns exist, and rows with NULL in
    // either are skipped.
    if (ed_.Coluna(u"FORNECE", u"NOME") && ed_.Coluna(u"FORNECE", u"CGCCPF")) {
        auto qd = ld_.Consulta(u"SELECT NOME, CGCCPF FROM FORNECE");
        for (; !qd->Eof(); qd->Next())
            if (!qd->Fields(0).IsNull() && !qd->Fields(1).IsNull())
                destino.insert(identidade(qd->Fields(0).AsString(), qd->Fields(1).AsString()));
    }
    const auto& produtos = ProdutosDestino(comProdutos);
    const TField codigo = q->FieldByName(u"CODPROD");
    const TField principal = q->FieldByName(u"PRINCIPALFORNEC");
    int64_t corrigidos = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        if (codigo.IsNull()) {
            problemas_.Conta(T("PRODUTO.CODPROD: produtos da origem sem código (NULL)"), Text());
            continue;
        }
        const Text N = RecodificaProduto(codigo.AsString());
        if (!produtos.count(SemBrancosFinais(N)))
            continue;
        ++corrigidos;
        // A NULL principal supplier counts as corrected but raises no warning.
        if (principal.IsNull())
            continue;
        auto o = origem.find(SemBrancosFinais(principal.AsString()));
        // A code that is unknown in the origin is matched as a supplier with an empty name and an
        // empty tax number.
        const Text id = o == origem.end() ? identidade(Text(), Text()) : o->second;
        // Each such product is reported with its new key and, in parentheses, the origin's
        // supplier code.
        if (!destino.count(id))
            avisos_.Conta(T("PRODUTO.PRINCIPALFORNEC: fornecedores principais sem fornecedor com "
                            "o mesmo nome e CNPJ/CPF no destino; o produto fica com o fornecedor "
                            "principal vazio"),
                          N + u" (" + principal.AsString() + u")");
    }
    r_.atualizacoes.emplace_back(T("PRODUTO: produtos com o fornecedor principal corrigido"),
                                 corrigidos);
}
