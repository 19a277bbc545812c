/*
 * Sizes a step's gauge from its row count and walks the rows under a per-row caption. Inicia must
 * run first, since Percorre and Legenda use the total it stores.
 */
#include "Progresso.h"

#include <charconv>

#include "Interrupcao.h"
#include "Platform.h"

void TProgresso::Inicia(TIBQuery& qryBusca) {
    qryBusca.Last();
    barra_.SetMaxValue(int64_t(qryBusca.RecordCount()));
    qryBusca.First();
    total_ = IntToText(barra_.MaxValue());
}

Text TProgresso::Legenda(int32_t vContaRegistro) const {
    // Built in one piece: this runs for every row of every step.
    char digitos[12];
    const auto fim = std::to_chars(digitos, digitos + sizeof digitos, vContaRegistro).ptr;
    Text legenda;
    // The 4 is the length of " de ", so a single allocation fits the whole caption.
    legenda.reserve(prefixo_.size() + size_t(fim - digitos) + 4 + total_.size());
    legenda += prefixo_;
    legenda.append(digitos, fim);
    legenda += u" de ";
    legenda += total_;
    return legenda;
}

void TProgresso::Percorre(TIBQuery& qryBusca,
                          const std::function<void(int32_t vContaRegistro)>& trataLinha) {
    for (int32_t vContaRegistro = 1; !qryBusca.Eof(); ++vContaRegistro) {
        lblInfo_.SetCaption(Legenda(vContaRegistro));
        ProcessMessages();
        VerificaInterrupcao();
        trataLinha(vContaRegistro);
        qryBusca.Next();
        barra_.AddProgress(1);
    }
    lblInfo_.SetCaption(Text());
    barra_.SetProgress(0);
    barra_.SetMaxValue(0);
}
