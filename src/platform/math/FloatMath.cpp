// Single-precision maths worked out in double and rounded once. The C
// libraries of the desktop and the browser round some float results
// differently in the last bit, and the physics (ours and the library's, which
// takes these symbols from the program) then drifts apart between the two
// builds; a double result rounded to float agrees on both. No maths header
// here: these definitions are the ones the headers declare.
extern "C" {
double sin(double);
double cos(double);
double tan(double);
double asin(double);
double acos(double);
double atan(double);
double atan2(double, double);
double exp(double);
double log(double);
double pow(double, double);

float sinf(float x) { return static_cast<float>(sin(x)); }
float cosf(float x) { return static_cast<float>(cos(x)); }
float tanf(float x) { return static_cast<float>(tan(x)); }
float asinf(float x) { return static_cast<float>(asin(x)); }
float acosf(float x) { return static_cast<float>(acos(x)); }
float atanf(float x) { return static_cast<float>(atan(x)); }
float atan2f(float y, float x) { return static_cast<float>(atan2(y, x)); }
float expf(float x) { return static_cast<float>(exp(x)); }
float logf(float x) { return static_cast<float>(log(x)); }
float powf(float x, float y) { return static_cast<float>(pow(x, y)); }
// The desktop compiler joins a sine and cosine of one angle into this call.
void sincosf(float x, float* s, float* c) {
    *s = sinf(x);
    *c = cosf(x);
}
}
