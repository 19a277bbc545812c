/*
 * Builds the run's CSV record and other text files as UTF-8 strings, and writes them through a
 * temporary file beside the target that is then renamed into place. The check before a run writes
 * and removes that same temporary path, which proves that the location can take the file.
 */
#include "RelatorioConversao.h"

#include <fstream>
#include <map>

#include "Error.h"

namespace fs = std::filesystem;

namespace {

// Only a value holding ; " CR or LF is quoted, and inner quotes are doubled: Rua "A"; 1 becomes
// "Rua ""A""; 1".
std::string Campo(const Text& valor) {
    const std::string texto = ToUtf8(valor);
    if (texto.find_first_of(";\"\r\n") == std::string::npos)
        return texto;
    std::string citado = "\"";
    for (char c : texto)
        citado += c == '"' ? std::string("\"\"") : std::string(1, c);
    return citado + "\"";
}

// The suffix is added to the whole name: relatorio.csv becomes relatorio.csv.gravando.
fs::path Temporario(const fs::path& arquivo) {
    fs::path t = arquivo;
    t += ".gravando";
    return t;
}

[[noreturn]] void Falha(const fs::path& arquivo, const std::string& motivo) {
    throw EError(T("Não foi possível gravar o arquivo ") + arquivo.u16string() + u": " +
                 FromUtf8(motivo));
}

void Escreve(const fs::path& arquivo, const std::string& conteudo) {
    std::ofstream saida(arquivo, std::ios::binary | std::ios::trunc);
    if (!saida)
        Falha(arquivo, "o arquivo não pode ser criado");
    saida << conteudo;
    // The stream is closed before the second test, so a failure while flushing the buffered data
    // is reported too.
    saida.close();
    if (!saida)
        Falha(arquivo, "a gravação falhou");
}

}  // namespace

std::string TextoRelatorio(const TRegistroChaves& registro) {
    std::string texto = "\xEF\xBB\xBFtabela;codigo_filial;codigo_matriz\r\n";
    for (const TChaveGravada& c : registro)
        texto += ToUtf8(c.tabela) + ";" + Campo(c.origem) + ";" + Campo(c.destino) + "\r\n";
    return texto;
}

std::vector<std::pair<Text, int64_t>> ContagemRelatorio(const TRegistroChaves& registro) {
    std::vector<std::pair<Text, int64_t>> contagem;
    // The tables are counted in this fixed order, one scan of the record per table.
    for (const char16_t* tabela : {u"CLIENTE", u"FORNECE", u"PRODUTO"}) {
        int64_t n = 0;
        for (const TChaveGravada& c : registro)
            n += Text(c.tabela) == tabela ? 1 : 0;
        if (n)
            contagem.emplace_back(tabela, n);
    }
    return contagem;
}

void VerificaArquivoRelatorio(const fs::path& arquivo) {
    std::error_code erro;
    if (fs::is_directory(arquivo, erro))
        Falha(arquivo, "é uma pasta");
    const fs::path temporario = Temporario(arquivo);
    // An empty file at the temporary path tests both the folder's permission and the name; a
    // failure to remove it afterwards is ignored.
    Escreve(temporario, std::string());
    fs::remove(temporario, erro);
}

void GravaRelatorio(const fs::path& arquivo, const TRegistroChaves& registro) {
    GravaArquivo(arquivo, TextoRelatorio(registro));
}

std::string TextoParaArquivo(const Text& texto) {
    std::string conteudo = "\xEF\xBB\xBF";
    for (char c : ToUtf8(texto)) {
        // Every LF gets a CR in front of it, so a text that already holds CR LF ends up with CR CR
        // LF.
        if (c == '\n')
            conteudo += '\r';
        conteudo += c;
    }
    return conteudo;
}

void GravaArquivo(const fs::path& arquivo, const std::string& conteudo) {
    const fs::path temporario = Temporario(arquivo);
    try {
        Escreve(temporario, conteudo);
        // rename replaces an existing target. On a filesystem error the temporary file is removed
        // and the error becomes an EError that names the target; any other exception, such as
        // Escreve's EError, is passed on after the same cleanup.
        fs::rename(temporario, arquivo);
    } catch (const fs::filesystem_error& e) {
        std::error_code erro;
        fs::remove(temporario, erro);
        Falha(arquivo, e.code().message());
    } catch (...) {
        std::error_code erro;
        fs::remove(temporario, erro);
        throw;
    }
}
