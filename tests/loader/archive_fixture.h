#pragma once
// Test archives written by Python's zipfile, and the files a test leaves.
#include <filesystem>
#include <string>
#include <vector>

struct FixtureEntry {
  std::string name;  // the stored 8-bit name
  std::string data;
  bool stored = false;  // kept uncompressed, so a test can spoil its bytes
};

// Writes the archive at zip with the entries in order.
void WriteArchive(const std::filesystem::path& zip, const std::vector<FixtureEntry>& entries);

// Flips the first byte of the first place where marker occurs in the file.
void SpoilFile(const std::filesystem::path& file, const std::string& marker);

// Every file and folder below root, as paths relative to it, sorted.
std::vector<std::string> FilesBelow(const std::filesystem::path& root);

std::string ReadWholeFile(const std::filesystem::path& file);

// A 2 x 1 RGBA PNG picture: one red pixel, one blue.
std::string TinyPng();
