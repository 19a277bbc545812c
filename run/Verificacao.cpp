#include "Verificacao.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "Colunas.h"
#include "CopiaRegistros.h"
#include "Error.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "PrimeiroCliente.h"
#include "Recodificacao.h"
#include "classConversao.h"

namespace {

constexpr size_t kExemplos = 5;

// Findings of one kind gathered by their text, in the order first met.
class TLista {
  public:
    explicit TLista(std::vector<TItemVerificacao>& itens) : itens_(itens) {}
    // One row more for `texto`; `exemplo` is kept while there are fewer than kExemplos.
    void Conta(const Text& texto, const Text& exemplo) {
        TItemVerificacao& item = Item(texto);
        ++item.quantidade;
        if (item.exemplos.size() < kExemplos)
            item.exemplos.push_back(exemplo);
    }
    // A finding that is no count.
    void Uma(const Text& texto) { Item(texto); }

  private:
    TItemVerificacao& Item(const Text& texto) {
        auto [it, novo] = indice_.try_emplace(texto, itens_.size());
        if (novo)
            itens_.push_back({texto, 0, {}});
        return itens_[it->second];
    }
    std::vector<TItemVerificacao>& itens_;
    std::map<Text, size_t> indice_;
};

Text TipoNome(const TColuna& c) {
    const Text escala = IntToText(-c.escala);
    switch (c.tipo) {
        case 7:
            return c.escala ? u"NUMERIC(4," + escala + u")" : u"SMALLINT";
        case 8:
            return c.escala ? u"NUMERIC(9," + escala + u")" : u"INTEGER";
        case 16:
            return c.escala ? u"NUMERIC(18," + escala + u")" : u"BIGINT";
        case 10:
            return u"FLOAT";
        case 27:
            return u"DOUBLE PRECISION";
        case 12:
            return u"DATE";
        case 13:
            return u"TIME";
        case 35:
            return u"TIMESTAMP";
        case 14:
            return u"CHAR(" + IntToText(c.tamanho) + u")";
        case 37:
            return u"VARCHAR(" + IntToText(c.tamanho) + u")";
        default:
            return u"tipo " + IntToText(c.tipo);
    }
}

// A read-only transaction of the check's own on one side, started.
struct TLeitura {
    explicit TLeitura(TIBDatabase& banco) : banco(banco) {
        transacao.SetDefaultDatabase(&banco);
        for (const char16_t* linha : {u"read", u"concurrency", u"nowait"})
            transacao.Params().Add(linha);
        transacao.StartTransaction();
    }
    ~TLeitura() {
        try {
            if (transacao.InTransaction())
                transacao.Rollback();
        } catch (const std::exception&) {
            // Nothing was written: a lost connection has ended the transaction already.
        }
    }
    std::unique_ptr<TIBQuery> Consulta(const Text& sql) {
        auto q = std::make_unique<TIBQuery>();
        q->SetDatabase(&banco);
        q->SetTransaction(&transacao);
        q->SQL().SetText(sql);
        q->Open();
        q->Last();
        q->First();
        return q;
    }
    TIBDatabase& banco;
    TIBTransaction transacao;
};

// The rows of one destination table that a step writes: the origin row and its destination key.
using TLinhas = std::vector<std::pair<size_t, Text>>;

class TVerificador {
  public:
    TVerificador(TIBDatabase& origem, TIBDatabase& destino, TResultadoVerificacao& r)
        : lo_(origem),
          ld_(destino),
          eo_(origem, lo_.transacao),
          ed_(destino, ld_.transacao),
          r_(r),
          problemas_(r.problemas),
          avisos_(r.avisos) {}

    void Gerais(TIBDatabase& origem, TIBDatabase& destino) {
        for (const char16_t* trigger : TConversao::Triggers())
            if (!ed_.TemTrigger(trigger))
                problemas_.Uma(T("A Trigger ") + trigger +
                               T(" não existe no destino: a conversão não consegue desativá-la."));
        if (MesmoBanco(origem, destino))
            problemas_.Uma(T("A origem e o destino são o mesmo banco de dados."));
    }

    void Clientes(const TPrimeiroCliente& primeiro);
    void Fornecedores();
    void Produtos();
    void Estoque(bool comProdutos);
    void ClasFisc(bool comProdutos);
    void FornecedorPrincipal(bool comFornecedores, bool comProdutos);

  private:
    // The origin table read whole (in code order for the product tables), or nullptr after
    // naming the problem when the origin lacks it.
    TIBQuery* Origem(const Text& tabela, bool porCodigo = false) {
        auto it = origens_.find(tabela);
        if (it != origens_.end())
            return it->second.get();
        std::unique_ptr<TIBQuery> q;
        if (eo_.TemTabela(tabela))
            q = lo_.Consulta(u"SELECT * FROM " + tabela +
                             (porCodigo ? u" ORDER BY CODPROD " : u""));
        else
            problemas_.Uma(T("A tabela ") + tabela + T(" não existe na origem."));
        return (origens_[tabela] = std::move(q)).get();
    }
    // The column's values of a destination table, without the blanks at their end.
    std::unordered_set<Text> ChavesDestino(const Text& tabela, const Text& coluna) {
        std::unordered_set<Text> chaves;
        if (!ed_.Coluna(tabela, coluna))
            return chaves;
        auto q = ld_.Consulta(u"SELECT " + coluna + u" FROM " + tabela);
        const TField f = q->Fields(0);
        for (; !q->Eof(); q->Next())
            if (!f.IsNull())
                chaves.insert(SemBrancosFinais(f.AsString()));
        return chaves;
    }
    // True, after naming the problem, when the origin table lacks one of `campos`.
    bool FaltaCampo(TIBQuery& q, const Text& tabela,
                    std::initializer_list<const char16_t*> campos) {
        bool falta = false;
        for (const char16_t* campo : campos)
            if (!q.FindField(campo)) {
                problemas_.Uma(tabela + u"." + campo + T(": a coluna não existe na origem."));
                falta = true;
            }
        return falta;
    }
    void NomesSimples(TIBQuery& q, const Text& tabela) {
        for (size_t i = 0; i < q.FieldCount(); ++i)
            try {
                ExigeIdentificadorSimples(q.Fields(i).FieldName(), tabela);
            } catch (const EError& e) {
                problemas_.Uma(e.Message() + u".");
            }
    }
    // The destination columns that take the origin's fields, by field (nullptr: none), after
    // naming what would make the statement fail when it runs.
    std::vector<const TColuna*> Mapeia(TIBQuery& q, const Text& tabela, bool insercao,
                                       int64_t linhas);
    // Every value of `linhas` against its destination column; `troca` gives a field's value
    // where the statement does not take the origin's (the key).
    void Valores(
        TIBQuery& q, const Text& tabela, const std::vector<const TColuna*>& destinos,
        const TLinhas& linhas,
        const std::function<std::optional<TValue>(const Text& campo, const Text& chave)>& troca);
    // An insert of `linhas` of `q` into `tabela`, the key column receiving the row's key.
    void Copia(TIBQuery& q, const Text& tabela, const Text& chave, const TLinhas& linhas) {
        NomesSimples(q, tabela);
        const auto destinos = Mapeia(q, tabela, true, int64_t(linhas.size()));
        Valores(q, tabela, destinos, linhas, [&](const Text& campo, const Text& k) {
            return campo == chave ? std::optional(TValue::FromText(k)) : std::nullopt;
        });
        r_.gravacoes.emplace_back(tabela, int64_t(linhas.size()));
    }
    // Recoded keys that meet the destination's or each other's, for a key column.
    void Colisoes(const Text& tabela, const Text& coluna,
                  const std::vector<std::pair<Text, Text>>& chaves);
    void Ignorados(const Text& texto, int64_t linhas) {
        if (linhas > 0)
            r_.ignorados.push_back({texto, linhas, {}});
    }
    // Destination columns that `insercao` leaves to their defaults but refuse NULL.
    void ObrigatoriasNaoPreenchidas(const Text& tabela, const std::set<Text>& preenchidas,
                                    int64_t linhas) {
        if (linhas == 0)
            return;
        for (const TColuna& c : ed_.Colunas(tabela))
            if (c.naoNulo && !c.temPadrao && !c.calculada && !preenchidas.count(c.nome))
                problemas_.Uma(tabela + u"." + c.nome +
                               T(": a coluna do destino não aceita NULL, não tem valor padrão e "
                                 "a conversão não a preenche."));
    }
    void ExigeTabelaDestino(const Text& tabela, const std::set<Text>& colunas, int64_t linhas) {
        if (linhas == 0)
            return;
        if (!ed_.TemTabela(tabela)) {
            problemas_.Uma(T("A tabela ") + tabela + T(" não existe no destino."));
            return;
        }
        for (const Text& c : colunas)
            if (!ed_.Coluna(tabela, c))
                problemas_.Uma(tabela + u"." + c + T(": a coluna não existe no destino."));
    }

    // The products the destination will hold after the products step (if it runs).
    std::unordered_set<Text>& ProdutosDestino(bool comProdutos) {
        if (!produtosDestino_) {
            produtosDestino_ = ChavesDestino(u"PRODUTO", u"CODPROD");
            if (comProdutos)
                produtosDestino_->insert(produtosNovos_.begin(), produtosNovos_.end());
        }
        return *produtosDestino_;
    }

    TLeitura lo_, ld_;
    TEsquema eo_, ed_;
    TResultadoVerificacao& r_;
    TLista problemas_, avisos_;
    std::map<Text, std::unique_ptr<TIBQuery>> origens_;
    std::vector<Text> produtosNovos_, complementosNovos_;
    std::optional<std::unordered_set<Text>> produtosDestino_;
};

std::vector<const TColuna*> TVerificador::Mapeia(TIBQuery& q, const Text& tabela, bool insercao,
                                                 int64_t linhas) {
    std::vector<const TColuna*> destinos(q.FieldCount(), nullptr);
    std::set<Text> campos;
    for (size_t i = 0; i < q.FieldCount(); ++i)
        campos.insert(q.Fields(i).FieldName());
    ExigeTabelaDestino(tabela, campos, linhas);
    if (linhas == 0 || !ed_.TemTabela(tabela))
        return destinos;
    if (insercao)
        ObrigatoriasNaoPreenchidas(tabela, campos, linhas);
    for (size_t i = 0; i < q.FieldCount(); ++i) {
        const Text campo = q.Fields(i).FieldName();
        const TColuna* d = ed_.Coluna(tabela, campo);
        if (d && d->calculada) {
            problemas_.Uma(tabela + u"." + campo +
                           T(": a coluna do destino é calculada e não recebe valores."));
            d = nullptr;
        }
        destinos[i] = d;
        const TColuna* o = eo_.Coluna(tabela, campo);
        if (d && o && d->Texto() && o->Texto() && d->conjunto != o->conjunto)
            avisos_.Uma(tabela + u"." + campo + T(": o texto está em ") +
                        (o->conjunto.empty() ? u"NONE" : o->conjunto) + T(" na origem e em ") +
                        (d->conjunto.empty() ? u"NONE" : d->conjunto) +
                        T(" no destino. A conversão copia os bytes como estão: letras acentuadas "
                          "gravadas num conjunto aparecem trocadas quando lidas no outro."));
    }
    return destinos;
}

void TVerificador::Valores(
    TIBQuery& q, const Text& tabela, const std::vector<const TColuna*>& destinos,
    const TLinhas& linhas,
    const std::function<std::optional<TValue>(const Text& campo, const Text& chave)>& troca) {
    struct TCampo {
        TField field;
        const TColuna* destino;
        Text nome;
    };
    std::vector<TCampo> campos;
    for (size_t i = 0; i < q.FieldCount(); ++i)
        if (destinos[i])
            campos.push_back({q.Fields(i), destinos[i], q.Fields(i).FieldName()});
    for (const auto& [linha, chave] : linhas) {
        q.SetRecNo(linha);
        for (const TCampo& c : campos) {
            const std::optional<TValue> trocado = troca(c.nome, chave);
            const TValue valor = trocado ? *trocado : c.field.AsVariant();
            Text mostrado;
            const Text onde = tabela + u"." + c.nome + u": ";
            switch (AnalisaValor(valor, *c.destino, &mostrado)) {
                case TVeredito::Aceito:
                    break;
                case TVeredito::Nulo:
                    if (c.destino->naoNulo)
                        problemas_.Conta(onde + T("valores nulos numa coluna do destino que não "
                                                  "aceita NULL"),
                                         chave);
                    break;
                case TVeredito::Longo:
                    problemas_.Conta(onde + T("textos mais longos que a coluna do destino (") +
                                         TipoNome(*c.destino) + u")",
                                     chave);
                    break;
                case TVeredito::NaoConverte:
                    problemas_.Conta(onde + T("valores que a coluna do destino (") +
                                         TipoNome(*c.destino) + T(") não aceita"),
                                     chave + u" ('" + mostrado + u"')");
                    break;
                case TVeredito::ForaDaFaixa:
                    problemas_.Conta(onde + T("números grandes demais para a coluna do destino (") +
                                         TipoNome(*c.destino) + u")",
                                     chave + u" (" + mostrado + u")");
                    break;
                case TVeredito::Arredondado:
                    avisos_.Conta(onde + T("o destino guarda ") + IntToText(-c.destino->escala) +
                                      T(" casas decimais (") + TipoNome(*c.destino) +
                                      T("): valores com mais casas seriam arredondados"),
                                  chave + u" (" + mostrado + u")");
                    break;
            }
        }
    }
}

void TVerificador::Colisoes(const Text& tabela, const Text& coluna,
                            const std::vector<std::pair<Text, Text>>& chaves) {
    const std::unordered_set<Text> existentes = ChavesDestino(tabela, coluna);
    const bool unica = ed_.ChaveUnica(tabela, coluna);
    TLista& lista = unica ? problemas_ : avisos_;
    const Text efeito = unica ? Text() : T(" (o destino não as recusa: ficariam repetidas)");
    std::unordered_map<Text, Text> vistas;
    for (const auto& [origem, destino] : chaves) {
        const Text k = SemBrancosFinais(destino);
        if (existentes.count(k))
            lista.Conta(
                tabela + u"." + coluna + T(": chaves novas que já existem no destino") + efeito,
                origem + T(" → ") + destino);
        auto [it, nova] = vistas.try_emplace(k, origem);
        if (!nova)
            lista.Conta(tabela + u"." + coluna +
                            T(": linhas da origem que receberiam a mesma chave nova") + efeito,
                        it->second + T(" e ") + origem + T(" → ") + destino);
    }
}

void TVerificador::Clientes(const TPrimeiroCliente& primeiro) {
    TIBQuery* q = Origem(u"CLIENTE");
    TIBQuery* qc = Origem(u"COMPCLIE");
    if (!q || !qc)
        return;
    if (FaltaCampo(*q, u"CLIENTE", {u"CODCLIENTE"}) ||
        FaltaCampo(*qc, u"COMPCLIE", {u"CODCLIENTE"}))
        return;
    int64_t codigo = primeiro.codigo;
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
    for (size_t i = 0; !q->Eof(); q->Next(), ++i, ++codigo) {
        const Text novo = TConversao::StrZero(IntToText(codigo), 8);
        const Text antigo = origem.AsString();
        clientes.emplace_back(i, novo);
        chaves.emplace_back(antigo, novo);
        if (auto c = complementos.find(antigo); c != complementos.end())
            comps.emplace_back(c->second, novo);
    }
    Colisoes(u"CLIENTE", u"CODCLIENTE", chaves);
    Copia(*qc, u"COMPCLIE", u"CODCLIENTE", comps);
    Copia(*q, u"CLIENTE", u"CODCLIENTE", clientes);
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
        if (codigo.IsNull()) {
            problemas_.Conta(T("FORNECE.CODFORNEC: fornecedores da origem sem código (NULL)"),
                             T("linha ") + IntToText(int64_t(i + 1)));
            continue;
        }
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
    for (size_t i = 0; !q->Eof(); q->Next(), ++i) {
        const Text C = codigo.AsString();
        const Text N = RecodificaProduto(C);
        produtos.emplace_back(i, N);
        chaves.emplace_back(C, N);
        produtosNovos_.push_back(SemBrancosFinais(N));
        if (auto c = complementos.find(C); c != complementos.end()) {
            comps.emplace_back(c->second, N);
            complementosNovos_.push_back(SemBrancosFinais(N));
        } else {
            ++semComplemento;
        }
        if (auto d = detalhes.find(C); d != detalhes.end())
            det.emplace_back(d->second, N);
    }
    Colisoes(u"PRODUTO", u"CODPROD", chaves);
    // The opening movement: its fixed columns, the product's new key in CODPROD.
    const std::set<Text> movimento = {u"CODEMPRESA", u"TIPOAGENTE", u"CODIGOAGENTE", u"DOCUMENTO",
                                      u"CODPROD",    u"CODGRADE",   u"DT_MOVIMENTO", u"TIPOMOV",
                                      u"QUANTIDADE", u"PRECOCUSTO", u"PRECOMEDIO"};
    ExigeTabelaDestino(u"MVGERAL", movimento, int64_t(comps.size()));
    if (ed_.TemTabela(u"MVGERAL"))
        ObrigatoriasNaoPreenchidas(u"MVGERAL", movimento, int64_t(comps.size()));
    if (const TColuna* c = ed_.Coluna(u"MVGERAL", u"CODPROD"))
        for (const auto& [linha, N] : comps)
            if (AnalisaValor(TValue::FromText(N), *c) == TVeredito::Longo)
                problemas_.Conta(
                    T("MVGERAL.CODPROD: textos mais longos que a coluna do destino (") +
                        TipoNome(*c) + u")",
                    N);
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
        if (existentes.count(SemBrancosFinais(N)))
            linhas.emplace_back(i, N);
    }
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
    for (qc->First(); !qc->Eof(); qc->Next())
        ncmOrigem.try_emplace(SemBrancosFinais(qc->FieldByName(u"CODCLASFIS").AsString()),
                              qc->FieldByName(u"CODIGONCM").AsString());
    std::unordered_set<Text> ncmDestino = ChavesDestino(u"CLASFISC", u"CODIGONCM");
    Text maior;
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
        if (produtos.count(SemBrancosFinais(RecodificaProduto(codigo.AsString()))))
            ++corrigidos;
        if (Trim(clasfis.AsString()).empty())
            continue;
        auto m = ncmOrigem.find(SemBrancosFinais(clasfis.AsString()));
        if (m == ncmOrigem.end() || Trim(m->second).empty() ||
            ncmDestino.count(SemBrancosFinais(m->second)))
            continue;
        // A classification the run creates, with the next code.
        ++criadas;
        ncmDestino.insert(SemBrancosFinais(Copy(Trim(m->second), 1, 8)));
        if (esgotado)
            continue;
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
        return SemBrancosFinais(nome) + u'\x01' + SemBrancosFinais(cgc);
    };
    std::unordered_map<Text, Text> origem;  // code → identity (NULL read as empty)
    std::unordered_set<Text> destino;
    const TField fCodigo = qf->FieldByName(u"CODFORNEC");
    const TField fNome = qf->FieldByName(u"NOME");
    const TField fCgc = qf->FieldByName(u"CGCCPF");
    for (qf->First(); !qf->Eof(); qf->Next()) {
        origem.try_emplace(SemBrancosFinais(fCodigo.AsString()),
                           identidade(fNome.AsString(), fCgc.AsString()));
        // A copied supplier keeps its NULLs, which match nothing.
        if (comFornecedores && !fNome.IsNull() && !fCgc.IsNull())
            destino.insert(identidade(fNome.AsString(), fCgc.AsString()));
    }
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
        if (principal.IsNull())
            continue;
        auto o = origem.find(SemBrancosFinais(principal.AsString()));
        const Text id = o == origem.end() ? identidade(Text(), Text()) : o->second;
        if (!destino.count(id))
            avisos_.Conta(T("PRODUTO.PRINCIPALFORNEC: fornecedores principais sem fornecedor com "
                            "o mesmo nome e CNPJ/CPF no destino; o produto fica com o fornecedor "
                            "principal vazio"),
                          N + u" (" + principal.AsString() + u")");
    }
    r_.atualizacoes.emplace_back(T("PRODUTO: produtos com o fornecedor principal corrigido"),
                                 corrigidos);
}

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
