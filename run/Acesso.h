#pragma once
// The login of each side's connection and what a refused one says.
//
// A side's user and password come, piece by piece, from what the operator gave for that side,
// else from what was given for both sides, else from the environment (ISC_USER, ISC_PASSWORD;
// unset or empty counts as absent), else from the fixed login (Login.h). The role comes from
// the side, else from both; without one no role is sent. Nothing here is written anywhere.

#include <functional>
#include <optional>

#include "Error.h"
#include "IBDatabase.h"
#include "IBTransaction.h"
#include "Text.h"

struct TLogin {
    Text usuario;
    Text senha;
    Text papel;  // empty: none
    bool operator==(const TLogin&) const = default;
};

// What the operator gave, for one side or for both: each piece may be missing.
struct TLoginInformado {
    std::optional<Text> usuario;
    std::optional<Text> senha;
    std::optional<Text> papel;
};

// A variable of the environment by name, nothing when unset or empty.
using TAmbiente = std::function<std::optional<Text>(const char* nome)>;
// The process's own environment (UTF-8).
std::optional<Text> AmbienteDoProcesso(const char* nome);

TLogin ResolveLogin(const TLoginInformado& lado, const TLoginInformado& ambos,
                    const TAmbiente& ambiente = AmbienteDoProcesso);

// Puts the login into the connection's parameters (user_name, password, sql_role_name when a
// role is given), from its next connect on.
void DefineLogin(TIBDatabase& banco, const TLogin& login);
// The user name the connection's parameters hold.
Text UsuarioDe(const TIBDatabase& banco);

enum class TLado { Origem, Destino };

// A login that the server refused, with the engine's reason in Portuguese words around it:
// "O servidor recusou o acesso do usuário U ao banco de dados da filial (origem)! Motivo: ...".
class EAcessoNegado : public EError {
  public:
    EAcessoNegado(TLado lado, const Text& usuario, const Text& motivo);
    TLado Lado() const { return lado_; }
    const Text& Motivo() const { return motivo_; }

  private:
    TLado lado_;
    Text motivo_;
};

// ConectaBanco (Operacoes.h) for one side; a refused login raises EAcessoNegado in place of
// the database's error, and leaves the connection disconnected.
void ConectaLado(TIBTransaction& transacao, TIBDatabase& banco, const Text& caminho, TLado lado);
