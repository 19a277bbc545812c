#pragma once
// The record of a successful run as a file: a CSV text that a spreadsheet in Portuguese opens
// as it is (UTF-8 with a byte-order mark, ";" between the fields, lines ended by CR LF), with the
// header line tabela;codigo_filial;codigo_matriz and one line per client, supplier and product
// written, in the order written. A field holding ";", a quote or a line break is quoted.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "RegistroChaves.h"

std::string TextoRelatorio(const TRegistroChaves& registro);

// Lines per table (CLIENTE, FORNECE, PRODUTO, those with none left out).
std::vector<std::pair<Text, int64_t>> ContagemRelatorio(const TRegistroChaves& registro);

// Fails (EError, the message in Portuguese) unless a file can be written at `arquivo`: for a
// check before the run, so that a run is not done for a record that cannot be kept. Leaves
// nothing behind.
void VerificaArquivoRelatorio(const std::filesystem::path& arquivo);

// Writes the record to `arquivo` (replacing it) with GravaArquivo.
void GravaRelatorio(const std::filesystem::path& arquivo, const TRegistroChaves& registro);

// Writes `conteudo` to `arquivo` (replacing it) through a file beside it that is renamed at the
// end, so that a failure leaves no half file. Fails with an EError naming the file.
void GravaArquivo(const std::filesystem::path& arquivo, const std::string& conteudo);

// A text for a text file a Windows editor opens as it is: UTF-8 with a byte-order mark, lines
// ended by CR LF.
std::string TextoParaArquivo(const Text& texto);
