#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
class ZKImage;

// Shared set-up of the image fuzz targets: a silent log and a files manager.
void FuzzImageInit();
// A private temporary folder for files the loader target writes.
const std::string& FuzzImageFolder();
// Reads every byte of every level and frees the image (null is fine).
void FuzzImageConsume(ZKImage* pImage);
