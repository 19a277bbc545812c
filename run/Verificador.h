#pragma once
// Private to run/: the check before a run (Verificacao.h) as one object over the two read-only
// transactions, the schemas of both sides and the findings. Verificador.cpp holds what every
// step uses (the column mapping, the value rules, key collisions); VerificacaoPassos.cpp one
// operation per step of the run.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Colunas.h"
#include "CopiaRegistros.h"
#include "Error.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "Operacoes.h"
#include "Verificacao.h"
#include "classConversao.h"

// How many keys or values a finding keeps as examples.
inline constexpr size_t kExemplos = 5;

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

// A column's type as the operator reads it in a finding ("VARCHAR(60)", "NUMERIC(9,2)").
Text TipoNome(const TColuna& c);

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
