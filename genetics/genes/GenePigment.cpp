/*
 * Holds a heritable translucent colour and paints it over whatever colour the phenotype has when
 * the gene is expressed, so the order in which pigments are expressed affects the result. Every
 * constructor ends in the one taking five numbers, which clamps the channels and registers the
 * mutations. Those mutations change the channels in place, and both kinds of change stay within 0
 * to 1.
 */
#include "genetics/genes/GenePigment.h"

#include "foundation/Random.h"
#include "genetics/Genome.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace
{
constexpr double NUDGE_STD_DEV = 0.1;
constexpr double METABOLIC_COST = 1e-7;

double Clamp(double channel)
{
    return std::clamp(channel, 0.0, 1.0);
}

void Nudge(double& channel)
{
    // A channel at 0.95 that draws a step of 0.1 reaches 1.05 and is stored as 1.0.
    double const step = Random::Gaussian(0.0, NUDGE_STD_DEV);
    channel = Clamp(channel + step);
}

void Redraw(double& channel)
{
    channel = Random::Number(0.0, 1.0);
}
} // namespace

GenePigment::Channels GenePigment::DrawChannels()
{
    // Separate statements fix the order of the draws; as arguments of one constructor call they
    // could be evaluated in any order, differing between compilers.
    double const alpha = Random::Number(0.0, 1.0);
    double const red = Random::Number(0.0, 1.0);
    double const green = Random::Number(0.0, 1.0);
    double const blue = Random::Number(0.0, 1.0);
    double const dominance = Random::Number(0.0, 100.0);
    return {alpha, red, green, blue, dominance};
}

GenePigment::GenePigment() : GenePigment(DrawChannels()) {}

GenePigment::GenePigment(Channels const& channels)
    : GenePigment(channels.alpha, channels.red, channels.green, channels.blue, channels.dominance)
{
}

GenePigment::GenePigment(double alpha, double red, double green, double blue, double dominance)
    : Gene(dominance), alpha_(Clamp(alpha)), red_(Clamp(red)), green_(Clamp(green)), blue_(Clamp(blue))
{
    // Each closure captures this, so it acts on the object that registered it; Copy therefore
    // builds a new pigment through this constructor.
    AddMutation(BASE_WEIGHT, [this]() { Nudge(alpha_); });
    AddMutation(BASE_WEIGHT, [this]() { Nudge(red_); });
    AddMutation(BASE_WEIGHT, [this]() { Nudge(green_); });
    AddMutation(BASE_WEIGHT, [this]() { Nudge(blue_); });
    AddMutation(25.0,
                [this]()
                {
                    Nudge(alpha_);
                    Nudge(red_);
                    Nudge(green_);
                    Nudge(blue_);
                });
    // Unlike the nudges, this ignores the current colour and can jump anywhere in the range.
    AddMutation(1.0,
                [this]()
                {
                    Redraw(alpha_);
                    Redraw(red_);
                    Redraw(green_);
                    Redraw(blue_);
                });
}

std::shared_ptr<GenePigment> GenePigment::Generate()
{
    return std::make_shared<GenePigment>();
}

std::string GenePigment::GetName() const
{
    return "GenePigment";
}

nlohmann::json GenePigment::Serialise() const
{
    return {
        {KEY_DOMINANCE, dominance_}, {KEY_A, alpha_}, {KEY_R, red_}, {KEY_G, green_}, {KEY_B, blue_},
    };
}

void GenePigment::ExpressGene(Swimmer& /*swimmer*/, Phenotype& phenotype) const
{
    // The painter's own source-over arithmetic decides the blend, so one pixel is painted and read back.
    QPixmap pixel(1, 1);
    {
        // The inner scope ends the painter before the pixmap is read back.
        QPainter painter(&pixel);
        painter.setPen(Qt::NoPen);
        // A new pixmap's content is undefined, so an opaque white base comes first. Over opaque
        // black, a pure red of alpha 0.5 then gives a red of about half strength.
        painter.fillRect(pixel.rect(), Qt::white);
        painter.fillRect(pixel.rect(), phenotype.colour);
        painter.fillRect(pixel.rect(), QColor::fromRgbF(static_cast<float>(red_), static_cast<float>(green_),
                                                        static_cast<float>(blue_), static_cast<float>(alpha_)));
    }
    // Building a QColor from a pixel value drops the alpha, so the expressed colour is always
    // opaque.
    phenotype.colour = QColor(pixel.toImage().pixel(0, 0));
    phenotype.baseMetabolism += METABOLIC_COST;
}

std::shared_ptr<Gene> GenePigment::Copy() const
{
    return std::make_shared<GenePigment>(alpha_, red_, green_, blue_, dominance_);
}

bool GenePigment::IsValid() const
{
    // The channels are public and can be written without the clamp; a NaN fails both comparisons
    // and counts as out of range.
    auto const inRange = [](double channel) { return channel >= 0.0 && channel <= 1.0; };
    return inRange(alpha_) && inRange(red_) && inRange(green_) && inRange(blue_);
}
