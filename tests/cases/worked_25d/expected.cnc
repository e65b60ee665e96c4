N1 ;KYV V.20141216 Velkaro relief generator
N2 ;12/15/26 03:35:59
N3 ;source picture.bmp x=3 y=2 pix.
N4 ;1 pixel=0.2 mm
N5 ;diameter of cutter 3 mm
N6 ; Z>=0 -> M03, Z<0 -> M05
N7 ; % diameter of cutter= 10
N8 ; single sequence = 0.3 mm w osi Y
N9 ;size x=1mm, y=0mm
N10 ;strategy white->Z=0, black->Z=-2
N11 G90
N12 G21
N13 F400
N14 M03
N15 G0 X0. Y0.
N16 G01 X0. Y0.
N17 Y0.
N18 X0.4 M05
N19 Y0.2
N20 X0. M03
N21 M03
N22 M30
