// The check before a run against the run itself: every problem it calls fatal makes the run
// fail, a check without problems is followed by a run that succeeds and writes the rows it
// counted, and the check itself writes nothing.
#include <gtest/gtest.h>

#include <map>

#include "ClassesConversaoController.h"
#include "FormatSettings.h"
#include "MergeTest.h"
#include "Operacoes.h"
#include "PrimeiroCliente.h"
#include "RecordingPlatform.h"
#include "RetailSchema.h"
#include "TempDatabase.h"
#include "Verificacao.h"

namespace {

const std::vector<Text> kTabelasGravadas = {u"CLIENTE", u"COMPCLIE", u"FORNECE",
                                            u"PRODUTO", u"COMPPROD", u"PRODUTODETALHE",
                                            u"MVGERAL", u"CLASFISC"};

TOpcoesConversao Passos(std::initializer_list<size_t> passos) {
    TOpcoesConversao opcoes;
    for (size_t p : passos)
        opcoes.set(p);
    return opcoes;
}

std::string Itens(const std::vector<TItemVerificacao>& itens) {
    std::string texto;
    for (const TItemVerificacao& item : itens) {
        texto += ToUtf8(item.texto) + " [" + std::to_string(item.quantidade) + "]";
        for (const Text& e : item.exemplos)
            texto += " " + ToUtf8(e);
        texto += "\n";
    }
    return texto;
}

// A small branch and head office, the destination opened as "Abrir" leaves it.
struct TPar {
    TPar(int dialect, const std::vector<Text>& mudaOrigem, const std::vector<Text>& mudaDestino)
        : fo(dialect), fd(dialect), origem(fo.Path()), destino(fd.Path()) {
        ExecStatements(
            origem.db,
            {
                u"INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ('1', 'Ana')",
                u"INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ('2', 'Bia')",
                u"INSERT INTO COMPCLIE (CODCLIENTE, NOMEPAI) VALUES ('1', 'Pai')",
                u"INSERT INTO COMPCLIE (CODCLIENTE, NOMEPAI) VALUES ('7', 'Sem cliente')",
                u"INSERT INTO FORNECE (CODFORNEC, NOME, CGCCPF) VALUES ('000123', 'Ferragens', "
                u"'1')",
                u"INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM) VALUES ('0001', '84713012')",
                u"INSERT INTO PRODUTO (CODPROD, DESCRICAO, CODCLASFIS, PRINCIPALFORNEC) "
                u"VALUES ('000001', 'Parafuso', '0001', '000123')",
                u"INSERT INTO PRODUTO (CODPROD, DESCRICAO, CODCLASFIS, PRINCIPALFORNEC) "
                u"VALUES ('000002', 'Prego', NULL, NULL)",
                u"INSERT INTO COMPPROD (CODPROD, ESTOQUE, PRECOCUSTO, PRECOMEDIO) "
                u"VALUES ('000001', 5, 2.3456, 3)",
                u"INSERT INTO PRODUTODETALHE (CODPROD, GARANTIAMESES) VALUES ('000002', 6)",
            });
        ExecStatements(destino.db,
                       {u"INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ('M0000001', 'Matriz')",
                        u"INSERT INTO FORNECE (CODFORNEC, NOME) VALUES ('900001', 'Matriz')"});
        if (!mudaOrigem.empty())
            ExecStatements(origem.db, mudaOrigem);
        if (!mudaDestino.empty())
            ExecStatements(destino.db, mudaDestino);
        destino.db.SetConnected(true);
        destino.tr.StartTransaction();
    }

    // The check, which must leave the destination's rows and triggers as they were.
    TResultadoVerificacao Check(const TOpcoesConversao& passos, TPrimeiroCliente primeiro = {}) {
        const std::vector<Text> antes = RetailChecksums(destino.db);
        const std::vector<Text> inativas = InactiveTriggers(destino.db);
        TResultadoVerificacao r = Verifica(origem.db, destino.db, {passos, primeiro});
        EXPECT_EQ(RetailChecksums(destino.db), antes);
        EXPECT_EQ(InactiveTriggers(destino.db), inativas);
        return r;
    }

    bool Run(const TOpcoesConversao& passos, TPrimeiroCliente primeiro = {},
             TRegistroChaves* registro = nullptr) {
        TStringList MParams;
        pIniciaListaParametros(MParams);
        pCarregaParametros(MParams, passos);
        return TClassesConversaoController().FEfetuaConversao(
            MParams, origem.db, destino.db, destino.tr, gauge, label, {primeiro, registro});
    }

    TTempDatabase fo, fd;
    TConnection origem, destino;
    TRecordingLabel label;
    TRecordingGauge gauge;
};

class VerificacaoTest : public ::testing::TestWithParam<int> {
  protected:
    VerificacaoTest() { SetFormatSettings(TFormatSettings::BrazilianPortuguese()); }
    TRecordingPlatform platform;
};

// Each fault: what it changes, the steps, and the finding the check must print; a problem must
// make the run fail, a warning must not.
TEST_P(VerificacaoTest, EachFindingAgreesWithTheRun) {
    struct Case {
        const char* name;
        std::vector<Text> origem, destino;
        std::initializer_list<size_t> passos;
        std::string achado;
        bool fatal;
    } cases[] = {
        {"MissingTrigger",
         {},
         {u"DROP TRIGGER MVGERAL_BU0"},
         {0},
         "A Trigger MVGERAL_BU0 não existe no destino",
         true},
        {"ClientCodesTaken",
         {},
         {u"INSERT INTO CLIENTE (CODCLIENTE) VALUES ('00005001')"},
         {0},
         "CLIENTE.CODCLIENTE: chaves novas que já existem no destino [1] 2 → 00005001",
         true},
        {"SuppliersSharingARecodedKey",
         {u"INSERT INTO FORNECE (CODFORNEC, NOME) VALUES ('999123', 'Dup')"},
         {},
         {1},
         "FORNECE.CODFORNEC: linhas da origem que receberiam a mesma chave nova [1] 000123 e "
         "999123 → 001123",
         true},
        {"NotNullWithoutDefault",
         {},
         {u"ALTER TABLE PRODUTO ADD OBRIGATORIA INTEGER NOT NULL"},
         {2},
         "PRODUTO.OBRIGATORIA: a coluna do destino não aceita NULL, não tem valor padrão e a "
         "conversão não a preenche.",
         true},
        {"NoFreeClassificationCode",
         {},
         {u"INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM) VALUES ('9999', '11111111')"},
         {2, 4},
         "CLASFISC.CODCLASFIS: o destino não tem mais códigos livres (o próximo seria 10000",
         true},
        {"NumberTooBig",
         {u"UPDATE COMPPROD SET ESTOQUE = 40000"},
         {u"ALTER TABLE COMPPROD DROP ESTOQUE", u"ALTER TABLE COMPPROD ADD ESTOQUE SMALLINT"},
         {2},
         "COMPPROD.ESTOQUE: números grandes demais para a coluna do destino (SMALLINT) [1] 010001",
         true},
        {"FewerDecimals",
         {},
         {u"ALTER TABLE COMPPROD DROP PRECOCUSTO",
          u"ALTER TABLE COMPPROD ADD PRECOCUSTO NUMERIC(9,2)"},
         {2},
         "COMPPROD.PRECOCUSTO: o destino guarda 2 casas decimais (NUMERIC(9,2)): valores com "
         "mais casas seriam arredondados [1] 010001 (2",
         false},
        {"MainSupplierNotInTheDestination",
         {},
         {},
         {2, 5},
         "PRODUTO.PRINCIPALFORNEC: fornecedores principais sem fornecedor com o mesmo nome e "
         "CNPJ/CPF no destino; o produto fica com o fornecedor principal vazio [1] 010001 (000123)",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPar par(GetParam(), c.origem, c.destino);
        const TResultadoVerificacao r = par.Check(Passos(c.passos));
        const std::string achados = Itens(c.fatal ? r.problemas : r.avisos);
        EXPECT_NE(achados.find(c.achado), std::string::npos) << achados;
        EXPECT_EQ(r.Fatal(), c.fatal) << Itens(r.problemas);
        EXPECT_NE(ToUtf8(r.Texto()).find(c.achado.substr(0, 30)), std::string::npos);
        // The run does what the check said.
        const std::vector<Text> antes = RetailChecksums(par.destino.db);
        platform.messages.clear();
        EXPECT_EQ(par.Run(Passos(c.passos)), !c.fatal);
        if (c.fatal) {
            EXPECT_EQ(RetailChecksums(par.destino.db), antes);
        }
    }
}

// A pair without problems: the run succeeds and writes, table by table, the rows counted.
TEST_P(VerificacaoTest, ACleanPairWritesTheRowsCounted) {
    TPar par(GetParam(), {}, {});
    const TOpcoesConversao todos = Passos({0, 1, 2, 3, 4, 5});
    const TResultadoVerificacao r = par.Check(todos);
    EXPECT_FALSE(r.Fatal()) << Itens(r.problemas);
    EXPECT_NE(ToUtf8(r.Texto()).find("Resultado: nenhum problema impediria a conversão."),
              std::string::npos);
    EXPECT_EQ(Itens(r.ignorados),
              "COMPCLIE: complementos sem cliente na origem (ou repetidos) não são gravados [1]\n"
              "PRODUTO: produtos sem complemento (COMPPROD) são gravados sem complemento e sem "
              "movimento de estoque inicial [1]\n");
    std::map<Text, int64_t> antes;
    for (const Text& t : kTabelasGravadas)
        antes[t] = CountRows(par.destino.db, t);
    EXPECT_TRUE(par.Run(todos));
    for (const Text& t : kTabelasGravadas)
        EXPECT_EQ(CountRows(par.destino.db, t) - antes[t], r.Gravacoes(t)) << ToUtf8(t);
    EXPECT_EQ(r.Gravacoes(u"CLIENTE"), 2);
    EXPECT_EQ(r.Gravacoes(u"CLASFISC"), 1);
}

TEST_P(VerificacaoTest, TheSameDatabaseOnBothSidesIsAProblem) {
    TPar par(GetParam(), {}, {});
    TConnection outra(par.fd.Path());
    outra.db.SetConnected(true);
    const TResultadoVerificacao r = Verifica(outra.db, par.destino.db, {Passos({0}), {}});
    EXPECT_NE(Itens(r.problemas).find("A origem e o destino são o mesmo banco de dados."),
              std::string::npos)
        << Itens(r.problemas);
}

// A second branch: with livre the clients continue after the destination's greatest numeric
// code, the check counts from there, and the record holds every key written.
TEST_P(VerificacaoTest, LivreContinuesAfterTheGreatestNumericClientCode) {
    TPar par(GetParam(), {},
             {u"INSERT INTO CLIENTE (CODCLIENTE) VALUES ('00007000')",
              u"INSERT INTO CLIENTE (CODCLIENTE) VALUES ('ABC99999')"});
    const TPrimeiroCliente livre{true, kPrimeiroClientePadrao};
    const TResultadoVerificacao r = par.Check(Passos({0, 1, 2}), livre);
    EXPECT_FALSE(r.Fatal()) << Itens(r.problemas);
    EXPECT_EQ(r.primeiroCliente, 7001);
    TRegistroChaves registro;
    EXPECT_TRUE(par.Run(Passos({0, 1, 2}), livre, &registro));
    std::vector<std::string> linhas;
    for (const TChaveGravada& c : registro)
        linhas.push_back(ToUtf8(c.tabela) + ";" + ToUtf8(c.origem) + ";" + ToUtf8(c.destino));
    EXPECT_EQ(linhas, (std::vector<std::string>{"CLIENTE;1;00007001", "CLIENTE;2;00007002",
                                                "FORNECE;000123;001123", "PRODUTO;000001;010001",
                                                "PRODUTO;000002;010002"}));
    EXPECT_EQ(QueryRows(par.destino.db, u"SELECT CODCLIENTE FROM COMPCLIE WHERE NOMEPAI = 'Pai'"),
              std::vector<Text>{u"00007001"});
    // Without livre the default codes are free here, and taken after a first merge at 5000.
    EXPECT_FALSE(par.Check(Passos({0})).Fatal());
    EXPECT_EQ(ProximoCodigoLivre({u"12", u" 00004000 ", u"X1"}), 5000);
    EXPECT_EQ(ProximoCodigoLivre({u"00009998", u"5000"}), 9999);
}

// A failed run keeps no record.
TEST_P(VerificacaoTest, AFailedRunKeepsNoRecord) {
    TPar par(GetParam(), {u"INSERT INTO FORNECE (CODFORNEC, NOME) VALUES ('999123', 'Dup')"}, {});
    TRegistroChaves registro{{u"CLIENTE", u"x", u"y"}};
    EXPECT_FALSE(par.Run(Passos({0, 1}), {}, &registro));
    EXPECT_TRUE(registro.empty());
}

INSTANTIATE_TEST_SUITE_P(Dialects, VerificacaoTest, ::testing::Values(1, 3), DialectName);

}  // namespace
