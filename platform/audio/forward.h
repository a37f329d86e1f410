#pragma once
// Forward declarations of the audio facility.

namespace cv {

class AudioClip;
class AudioDevice;
class AudioSource;
enum class AudioMode : unsigned char;
enum class SampleFormat : unsigned char;

}  // namespace cv
