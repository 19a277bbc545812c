/*
 * Parses the command line into a TArguments using one static table of options, grouped as the help
 * shows them, and builds the usage and help texts from that same table. ParseArguments checks for
 * --help first, then reads each argument in turn: it looks the flag up with FindOption, takes the
 * value after '=' or from the next argument, and calls the option's aplica to write into the
 * result. Each refusal throws EUsoInvalido with a Portuguese message. HelpText walks the same
 * groups, so an option added to the table also appears in the help.
 */
#include "Arguments.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>

#include "Passos.h"
#include "PrimeiroCliente.h"

namespace {

// Used both in the early exact-match scan in ParseArguments and as the flag of the table's last
// option, so FindOption also knows it.
constexpr std::string_view kHelp = "--help";
// The longest lock wait accepted: a day.
constexpr int kEsperaMaxima = 86400;

// Every usage error goes through here. Because of [[noreturn]], callers can continue as if the bad
// input had already been rejected.
[[noreturn]] void Refuse(const std::string& message) {
    throw EUsoInvalido(FromUtf8(message));
}

// An option of the table: its flag; for an option with a value, the value's name in the help
// and the words for it in a usage error; its help; and what it does to the arguments.
struct TOpcao {
    std::string flag;
    std::string valor;     // "CAMINHO"; empty for a flag without a value
    std::string faltando;  // "um caminho", in "A opção --origem precisa de um caminho."
    std::string ajuda;     // the help's paragraph, lines of up to 80 columns
    // For a flag without a value, this is called with an empty view.
    std::function<void(TArguments&, std::string_view valor)> aplica;
};

// Accepts only 1 to 5 decimal digits, and checks the length before std::stoi so the conversion
// cannot overflow. Signs and spaces are rejected. Examples: "90" gives 90, while "0", "86401" and
// "123456" are refused.
int Segundos(std::string_view valor) {
    if (valor.empty() || valor.size() > 5 || valor.find_first_not_of("0123456789") != valor.npos ||
        std::stoi(std::string(valor)) < 1 || std::stoi(std::string(valor)) > kEsperaMaxima)
        Refuse("A opção --espera-bloqueio precisa de um número inteiro de segundos, de 1 a " +
               std::to_string(kEsperaMaxima) + ": " + std::string(valor));
    return std::stoi(std::string(valor));
}

// The password in a file: all of it but one trailing line break (LF or CR LF).
Text LeArquivoDeSenha(std::string_view arquivo) {
    // The path is built from a u8string, so the UTF-8 bytes of the argument are read as UTF-8
    // rather than in the platform's narrow encoding.
    const std::filesystem::path caminho(
        std::u8string(reinterpret_cast<const char8_t*>(arquivo.data()), arquivo.size()));
    std::error_code erro;
    std::ifstream entrada;
    // The error_code overload keeps is_directory from throwing. A directory is never opened, so it
    // falls into the same unreadable-file message as a missing file.
    if (!std::filesystem::is_directory(caminho, erro))
        entrada.open(caminho, std::ios::binary);
    if (!entrada.is_open())
        Refuse("Não foi possível ler o arquivo de senha " + std::string(arquivo) + ".");
    // Reads the whole file as raw bytes, because the stream was opened in binary mode.
    std::string senha{std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>()};
    if (entrada.bad())
        Refuse("Não foi possível ler o arquivo de senha " + std::string(arquivo) + ".");
    // Drops at most one line break. "abc\r\n" gives "abc", and "abc\n\n" gives "abc\n". A lone
    // trailing '\r' is kept.
    if (senha.ends_with('\n')) {
        senha.pop_back();
        if (senha.ends_with('\r'))
            senha.pop_back();
    }
    // A file holding only a line break ends up empty here and is refused.
    if (senha.empty())
        Refuse("O arquivo de senha " + std::string(arquivo) + " está vazio.");
    return FromUtf8(senha);
}

// A login's options: each for both sides, then ending in -origem and in -destino for one.
void OpcoesDeAcesso(std::vector<TOpcao>& opcoes) {
    // campo points to the TLoginInformado field to fill. --senha and --senha-arquivo share the
    // senha field, and arquivo decides whether the value is a file to read.
    struct TParte {
        std::string flag, valor, faltando, ajuda;
        std::optional<Text> TLoginInformado::*campo;
        bool arquivo;
    };
    const TParte partes[] = {
        {"--usuario", "USUARIO", "um nome de usuário", "usuário do Firebird.",
         &TLoginInformado::usuario, false},
        {"--senha", "SENHA", "uma senha",
         "senha do usuário (fica visível na lista de processos: prefira\n"
         "--senha-arquivo ou ISC_PASSWORD).",
         &TLoginInformado::senha, false},
        {"--senha-arquivo", "ARQUIVO", "um arquivo",
         "lê a senha do arquivo: todo o conteúdo, sem a quebra de linha final.",
         &TLoginInformado::senha, true},
        {"--papel", "PAPEL", "um papel", "papel (role) com que o usuário entra; sem ele, nenhum.",
         &TLoginInformado::papel, false},
    };
    // The empty suffix selects loginAmbos. The other two suffixes select the side-specific logins
    // that the header says take precedence.
    const std::pair<const char*, TLoginInformado TArguments::*> lados[] = {
        {"", &TArguments::loginAmbos},
        {"-origem", &TArguments::loginOrigem},
        {"-destino", &TArguments::loginDestino}};
    // Four parts times three sides gives twelve options. Each part's plain, -origem and -destino
    // flags are kept together in table and help order.
    for (const TParte& parte : partes)
        for (const auto& [sufixo, lado] : lados) {
            const std::string flag = parte.flag + sufixo;
            std::string ajuda = parte.ajuda + "\nVale para os dois lados.";
            // Side-specific options get a short help that points to the plain flag, and it
            // replaces the two-sides text.
            if (std::string_view(sufixo) == "-origem")
                ajuda = "como " + parte.flag + ", só para a filial (origem).";
            else if (std::string_view(sufixo) == "-destino")
                ajuda = "como " + parte.flag + ", só para a matriz (destino).";
            // The lambda copies flag and parte because it outlives this loop. --senha and
            // --senha-arquivo write the same field, so whichever comes later on the command line
            // wins.
            opcoes.push_back(
                {flag, parte.valor, parte.faltando, ajuda,
                 [flag, parte, lado](TArguments& a, std::string_view v) {
                     // An empty value, as in "--usuario=" or an empty next argument, is refused
                     // for every login option.
                     if (v.empty())
                         Refuse("A opção " + flag + " precisa de " + parte.faltando + ".");
                     (a.*lado).*parte.campo = parte.arquivo ? LeArquivoDeSenha(v) : FromUtf8(v);
                 }});
        }
}

// Turns a nullopt from LePrimeiroCliente into a usage error that quotes the rejected value.
TPrimeiroCliente PrimeiroCliente(std::string_view valor) {
    const std::optional<TPrimeiroCliente> primeiro = LePrimeiroCliente(FromUtf8(valor));
    if (!primeiro)
        Refuse("A opção --primeiro-cliente precisa de um número de 1 a " +
               std::to_string(kPrimeiroClienteMaximo) +
               " ou da palavra livre: " + std::string(valor));
    return *primeiro;
}

// The table, grouped as the help shows it.
struct TGrupo {
    std::string titulo;
    std::vector<TOpcao> opcoes;
};

// The table is built on the first call and kept for the program's lifetime, so the pointers
// FindOption returns and the references HelpText uses stay valid.
const std::vector<TGrupo>& Grupos() {
    static const std::vector<TGrupo> grupos = [] {
        std::vector<TGrupo> g;
        g.push_back(
            {"Bancos de dados (um caminho de arquivo abre o arquivo diretamente;\n"
             "servidor:caminho usa um servidor Firebird):",
             {{"--origem", "CAMINHO", "um caminho",
               "banco de dados da filial (origem). Sem ele a origem não é aberta e a\n"
               "conversão falha na primeira leitura da origem.",
               [](TArguments& a, std::string_view v) { a.origem = FromUtf8(v); }},
              {"--destino", "CAMINHO", "um caminho",
               "banco de dados da matriz (destino). Sem ele a conversão para no aviso\n"
               "de caminho vazio.",
               [](TArguments& a, std::string_view v) { a.destino = FromUtf8(v); }}}});
        TGrupo passos{
            "Passos da conversão (como as caixas da janela; executados sempre na ordem\n"
            "abaixo):",
            {}};
        // One valueless option per entry of Passos(), in index order. Each sets bit i of the step
        // options, so repeating a step flag has no further effect.
        for (size_t i = 0; i < kQuantidadePassos; ++i)
            passos.opcoes.push_back({std::string(Passos()[i].flag), "", "",
                                     "\"" + ToUtf8(Passos()[i].caixa) +
                                         "\": " + std::string(Passos()[i].descricao) + ".",
                                     [i](TArguments& a, std::string_view) { a.opcoes.set(i); }});
        g.push_back(std::move(passos));
        TGrupo acesso{
            "Acesso aos bancos de dados. Sem estas opções, cada lado entra com ISC_USER e\n"
            "ISC_PASSWORD do ambiente e, sem eles, como SYSDBA com a senha da ferramenta.\n"
            "Cada parte vale por si: a opção do lado (-origem, -destino), senão a dos dois\n"
            "lados, senão o ambiente, senão o padrão:",
            {}};
        // Fills this group with the twelve login options built above.
        OpcoesDeAcesso(acesso.opcoes);
        g.push_back(std::move(acesso));
        g.push_back(
            {"Outras opções:",
             {{"--espera-bloqueio", "SEGUNDOS", "um número de segundos",
               "quanto a conversão espera por um registro do destino que outra conexão\n"
               "(um caixa, outro técnico) esteja usando, antes de falhar e desfazer tudo;\n"
               "padrão " +
                   std::to_string(kEsperaBloqueioPadrao) + " segundos.",
               [](TArguments& a, std::string_view v) { a.esperaBloqueio = Segundos(v); }},
              {"--verificar", "", "",
               "em vez de converter, verifica os passos escolhidos sem gravar nada (só\n"
               "leitura nos dois bancos, nenhuma Trigger desativada) e mostra na saída\n"
               "padrão o que a conversão gravaria, todos os problemas que a fariam falhar\n"
               "e o que mudaria a forma dos dados. Código 0 quando nada impediria a\n"
               "conversão, 1 quando algum problema a faria falhar.",
               [](TArguments& a, std::string_view) { a.verificar = true; }},
              {"--relatorio", "ARQUIVO", "um caminho de arquivo",
               "depois de uma conversão concluída com sucesso (e só então), grava em ARQUIVO\n"
               "um CSV (separador ;, UTF-8 com BOM) com a linha tabela;codigo_filial;\n"
               "codigo_matriz e uma linha por cliente, fornecedor e produto gravado, e\n"
               "mostra as quantidades por tabela na saída padrão.",
               [](TArguments& a, std::string_view v) { a.relatorio = FromUtf8(v); }},
              {"--primeiro-cliente", "N|livre", "um número ou a palavra livre",
               "o código do primeiro cliente convertido (padrão 5000). Com livre, o maior\n"
               "código numérico de cliente do destino mais 1 (no mínimo 5000): para\n"
               "unificar uma segunda filial na mesma matriz.",
               [](TArguments& a, std::string_view v) { a.primeiroCliente = PrimeiroCliente(v); }},
              {"--ativar-triggers", "", "",
               "em vez de converter, ativa as Triggers da conversão no destino (para uma\n"
               "matriz que ficou com elas desativadas: uma conversão morta, uma queda de\n"
               "energia). Só o --destino é usado; código 0 quando as nove ficam ativas.",
               [](TArguments& a, std::string_view) { a.ativarTriggers = true; }},
              {std::string(kHelp), "", "", "mostra este texto e sai com o código 0.",
               [](TArguments& a, std::string_view) { a.ajuda = true; }}}});
        return g;
    }();
    return grupos;
}

// A linear search across all groups for an exact match. Abbreviations such as "--orig" are not
// recognised and lead to "Opção desconhecida".
const TOpcao* FindOption(std::string_view flag) {
    for (const TGrupo& grupo : Grupos())
        for (const TOpcao& opcao : grupo.opcoes)
            if (opcao.flag == flag)
                return &opcao;
    return nullptr;
}

// Puts the prefix at the start and after each newline. With prefix "  ", "a\nb" becomes "  a\n
// b", and a trailing newline would leave a dangling prefix.
std::string Indent(const std::string& text, const std::string& prefix) {
    std::string out = prefix;
    for (char c : text) {
        out += c;
        if (c == '\n')
            out += prefix;
    }
    return out;
}

}  // namespace

TArguments ParseArguments(const std::vector<std::string>& args) {
    TArguments result;
    // This scan runs before any validation, so "--xyz --help" prints the help instead of an error.
    // Only the exact word counts, and "--help=x" falls through to the refusal of a value on a
    // flag.
    for (const std::string& arg : args)
        if (arg == kHelp) {
            result.ajuda = true;
            return result;
        }

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // A single-dash argument such as "-x" passes this check but is then refused as an unknown
        // option.
        if (!arg.starts_with("-"))
            Refuse("Argumento inesperado: " + std::string(arg));

        // Without '=', eq is npos and substr takes the whole argument as the flag. With it,
        // "--origem=a=b" has flag "--origem" and value "a=b".
        const size_t eq = arg.find('=');
        const std::string_view flag = arg.substr(0, eq);
        const TOpcao* opcao = FindOption(flag);
        if (!opcao)
            Refuse("Opção desconhecida: " + std::string(flag));

        std::string_view value;
        if (opcao->valor.empty()) {
            if (eq != std::string_view::npos)
                Refuse("A opção " + std::string(flag) + " não aceita valor.");
        } else if (eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
        } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
            value = args[++i];
        } else {
            Refuse("A opção " + std::string(flag) + " precisa de " + opcao->faltando + ".");
        }
        // Options are applied in command-line order, so a repeated option overwrites the earlier
        // value.
        opcao->aplica(result, value);
    }
    // Checked only after every option is read, so the conflict is found whichever of the two comes
    // first.
    if (result.verificar && result.relatorio)
        Refuse(
            "A verificação não grava nada: as opções --verificar e --relatorio não podem ser "
            "usadas juntas.");
    return result;
}

std::string UsageText() {
    std::string flags;
    // The step flags appear in the same order as Passos(), matching the order of the help group.
    for (const TPasso& passo : Passos())
        flags += " [" + std::string(passo.flag) + "]";
    return "Uso: unificador --origem FILIAL.FB --destino MATRIZ.FB" + flags +
           "\n                [--espera-bloqueio SEGUNDOS] [--primeiro-cliente N|livre]"
           "\n                [--verificar | --relatorio ARQUIVO]"
           "\n                [--usuario USUARIO] [--senha SENHA | --senha-arquivo ARQUIVO]"
           "\n                [--papel PAPEL] (também com -origem ou -destino)"
           "\n     unificador --destino MATRIZ.FB --ativar-triggers"
           "\n     unificador --help\n";
}

std::string HelpText() {
    std::string text =
        "unificador: unifica os dados da filial no banco de dados da matriz.\n"
        "\n"
        "Faz o mesmo que o operador na janela da ferramenta: abre o banco de dados da filial\n"
        "(origem), depois o da matriz (destino), verifica o destino como o botão \"Converter\"\n"
        "e executa a conversão. Tudo o que a conversão grava fica numa única transação do\n"
        "destino: a matriz recebe todos os registros da conversão ou nenhum. A origem só é\n"
        "lida. A mesma base como origem e destino é recusada antes de qualquer gravação.\n"
        "\n" +
        UsageText();
    // An option with a value is listed in both forms, for example "--origem CAMINHO,
    // --origem=CAMINHO". Its help is indented six columns on every line.
    for (const TGrupo& grupo : Grupos()) {
        text += "\n" + grupo.titulo + "\n";
        for (const TOpcao& opcao : grupo.opcoes) {
            text += "  " + opcao.flag;
            if (!opcao.valor.empty())
                text += " " + opcao.valor + ", " + opcao.flag + "=" + opcao.valor;
            text += "\n" + Indent(opcao.ajuda, "      ") + "\n";
        }
    }
    text +=
        "\n"
        "Sem nenhum passo, a conversão não copia nada e termina com a mensagem de sucesso.\n"
        "\n"
        "Mensagens: cada mensagem da ferramenta é uma linha com o texto exatamente como a\n"
        "janela o mostra. A mensagem de sucesso vai para a saída padrão; avisos, erros e os\n"
        "erros ao abrir um banco de dados vão para a saída de erro.\n"
        "Progresso: uma linha na saída de erro com o texto do progresso e o percentual do\n"
        "passo, redesenhada no máximo cerca de dez vezes por segundo.\n"
        "\n"
        "Interrupção: Ctrl-C (SIGINT), SIGTERM, SIGHUP (o terminal fechado) ou SIGQUIT durante\n"
        "a conversão a interrompem: o que ela gravou é desfeito, as Triggers são ativadas\n"
        "novamente e a mensagem de erro diz que a conversão foi interrompida. Um segundo sinal\n"
        "não corta essa limpeza. Um sinal durante a gravação final deixa a conversão terminar.\n"
        "\n"
        "Códigos de saída:\n"
        "  0  a conversão terminou com \"Conversão concluída com sucesso!\" (com\n"
        "     --ativar-triggers: as nove Triggers ficaram ativas; com --verificar: nenhum\n"
        "     problema impediria a conversão)\n"
        "  1  a conversão falhou; o motivo está na saída de erro (com --verificar: algum\n"
        "     problema faria a conversão falhar)\n"
        "  2  erro de uso, ou uma verificação antes da conversão falhou (caminho do destino\n"
        "     vazio, destino sem conexão, origem e destino no mesmo banco de dados, um\n"
        "     --relatorio que não pode ser gravado, o servidor recusou o usuário e a senha\n"
        "     de um dos lados; com --verificar, também a origem sem conexão); o aviso está\n"
        "     na saída de erro\n"
        "  128 + o número do sinal  a conversão foi interrompida por um sinal e desfeita\n"
        "     (130 para SIGINT, 143 para SIGTERM, 129 para SIGHUP, 131 para SIGQUIT)\n";
    return text;
}
