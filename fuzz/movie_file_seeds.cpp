// Writes the seed movies of the movie_file fuzz target into the folder given:
//   movie_file_seeds fuzz/corpus/movie_file
#include "support/MovieFixtures.h"

#include <cstdio>
#include <fstream>
#include <string>

// Builds four movies in memory that differ in picture stream count, sound rate, channels and sound
// length, then saves each as an .avi named after its table entry. A field that is not set here
// keeps its TestMovie default. The first failed write ends the run with 1 and leaves the earlier
// files in place.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    TestMovie pictures;
    TestMovie withSound;
    withSound.soundRate = 22050;
    TestMovie stereo;
    stereo.soundRate = 11025;
    stereo.soundChannels = 2;
    stereo.soundMilliseconds = 250;
    TestMovie threeStreams;
    threeStreams.videoStreams = 3;
    threeStreams.soundRate = 8000;
    threeStreams.colours = {0x123456, 0x654321};
    const struct
    {
        const char* name;
        const TestMovie& movie;
    } seeds[] = {
        {"pictures", pictures},
        {"with_sound", withSound},
        {"stereo_short_sound", stereo},
        {"three_pictures_one_sound", threeStreams},
    };
    for (const auto& seed : seeds)
    {
        const std::string path = std::string(argv[1]) + "/" + seed.name + ".avi";
        const std::vector<uint8_t> bytes = MakeTestMovie(seed.movie);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A failed open also leaves the stream in a failed state, so this test catches a missing
        // folder too.
        if (!out)
        {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
