#pragma once
// The processor switch of the pixel kernels: it reads 1 when the processor has MMX. The
// application object owns the value (its m_bUseMMX) and publishes its address here at start of
// the process; until then the switch reads 0. Buffers point their MMX flag at it.
extern int* g_pUseMMX;
